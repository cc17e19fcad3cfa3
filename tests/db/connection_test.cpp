#include "db/connection.h"
#include "db/database.h"
#include "platform/scripted_dialogs.h"
#include "platform/text_file.h"
#include "platform/user_settings.h"
#include "shell/program_state.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zol::test {
namespace {

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        state = std::make_unique<ProgramState>(dialogs, UserSettings(folder.filePath(QStringLiteral("config"))));
        state->programFolder = folder.path();
        state->dataPath = folder.path();
    }

    void save(const QString& key, const QString& value)
    {
        state->userSettings.save(suiteApplication(), QStringLiteral("DATABASE"), key, value);
    }

    QString log()
    {
        return readTextLines(connectionLogPath(*state)).lines.join(QLatin1Char('\n'));
    }

    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramState> state;
};

TEST_F(ConnectionTest, TheLogShowsServerAndUserButNeverThePassword)
{
    save(QStringLiteral("Provider"), QStringLiteral("sqlite"));
    save(QStringLiteral("Server"), folder.path());
    save(QStringLiteral("DBName"), QStringLiteral("store"));
    save(QStringLiteral("UserName"), QStringLiteral("clerk"));
    save(QStringLiteral("Password"), QStringLiteral("  s3cret!  "));
    QFile file(folder.filePath(QStringLiteral("store.sqlite")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_TRUE(OpenDatabase(*state));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(state->database->settings().Password, QStringLiteral("s3cret!"));
    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral("Connect now ") + folder.path() + QStringLiteral(" clerk ********")));
    EXPECT_TRUE(text.contains(QStringLiteral("Server Status = 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Time verified")));
    EXPECT_FALSE(text.contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(readTextLines(connectionLogPath(*state)).ok);
}

TEST_F(ConnectionTest, AMissingDatabaseSaysSoAndStops)
{
    save(QStringLiteral("Provider"), QStringLiteral("sqlite"));
    save(QStringLiteral("Server"), folder.path());
    save(QStringLiteral("DBName"), QStringLiteral("absent"));
    EXPECT_FALSE(OpenDatabase(*state));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Database not found.\r\nIf you are trying")));
    EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
    EXPECT_TRUE(log().endsWith(QStringLiteral("Database Create")));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("absent.sqlite"))));
}

TEST_F(ConnectionTest, NoServerConfiguredUnattendedFailsWithoutStartingAWindowProgram)
{
    dialogs.setUnattended(true);
    EXPECT_FALSE(OpenDatabase(*state));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("zol-dbconfig set")));
}

TEST_F(ConnectionTest, AServerThatDoesNotAnswerIsReported)
{
    save(QStringLiteral("Provider"), QStringLiteral("postgres"));
    save(QStringLiteral("Server"), QStringLiteral("127.0.0.1:1"));
    save(QStringLiteral("DBName"), QStringLiteral("store"));
    EXPECT_FALSE(OpenDatabase(*state));
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("ZOL MSDE"));
    EXPECT_TRUE(dialogs.shown()[1].text.startsWith(QStringLiteral("Database Error\r")));
    EXPECT_TRUE(log().contains(QStringLiteral("Server Status = 0")));
}

TEST_F(ConnectionTest, LocalModeUsesTheLocalDatabase)
{
    state->localMode = true;
    state->userSettings.save(suiteApplication(), QStringLiteral("FOLDERS"), QStringLiteral("SafeFolder"), folder.path());
    save(QStringLiteral("Provider"), QStringLiteral("sqlite"));
    save(QStringLiteral("Server"), QStringLiteral("/elsewhere"));
    save(QStringLiteral("DBName"), QStringLiteral("Store"));
    EXPECT_TRUE(ReadDatabaseSettings(*state));
    EXPECT_EQ(state->database->settings().DBName, QStringLiteral("ZOLRemote"));
    EXPECT_EQ(state->database->settings().Server, folder.path());
    EXPECT_EQ(makeDialect(Provider::SqlServer)->localServer(QStringLiteral("TILL2"), {}),
              QStringLiteral("TILL2\\ZOLSERVER"));
}

TEST(ClockCommandTest, OnlyForAnotherMachineAndAsAnArgumentList)
{
    EXPECT_EQ(clockCommand(QStringLiteral("SERVER1"), QStringLiteral("till2")),
              (QStringList{"net", "time", "\\\\SERVER1", "/set", "/Y"}));
    EXPECT_TRUE(clockCommand(QStringLiteral("till2"), QStringLiteral("TILL2")).isEmpty());
    EXPECT_TRUE(clockCommand(QString(), QStringLiteral("TILL2")).isEmpty());
    EXPECT_EQ(makeDialect(Provider::SqlServer)->serverMachine(QStringLiteral("SHOP\\ZOLSERVER")), QStringLiteral("SHOP"));
    EXPECT_EQ(makeDialect(Provider::SqlServer)->serverMachine(QStringLiteral("SHOP")), QStringLiteral("SHOP"));
}

} // namespace
} // namespace zol::test
