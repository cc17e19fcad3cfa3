/*
 * Exercises OpenDatabase and its helpers against login settings written through UserSettings, with
 * ScriptedDialogs recording each message instead of showing it. The fixture gives every test a
 * fresh temporary folder that serves as program folder, data path and settings root. ProgramState
 * is built in SetUp, so the state, dialogs and folder share one test's lifetime. The tests check
 * the connection log, the not-found messages for SQLite and a shared PostgreSQL server, and how
 * often a configuration program runs in interactive and unattended starts. They also cover the
 * lookup order for that program, local mode and the clock command.
 */
#include "db/connection.h"
#include "db/database.h"
#include "platform/scripted_dialogs.h"
#include "platform/text_file.h"
#include "platform/user_settings.h"
#include "shell/program_state.h"
#include "support/configuration_double.h"
#include "support/postgres_server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zol::test {
namespace {

using zol::testing::ConfigurationDouble;

class ConnectionTest : public ::testing::Test {
protected:
    // ASSERT here stops the test before its body runs if the temporary folder could not be made.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // ProgramState is built only after the folder check, so its settings root lies inside a
        // valid folder; the unique_ptr lets construction wait until then.
        state = std::make_unique<ProgramState>(dialogs, UserSettings(folder.filePath(QStringLiteral("config"))));
        state->programFolder = folder.path();
        state->dataPath = folder.path();
    }

    // Writes one key of the DATABASE section, the section these tests put every login value in.
    void save(const QString& key, const QString& value)
    {
        state->userSettings.save(suiteApplication(), QStringLiteral("DATABASE"), key, value);
    }

    // The configuration program an interactive start runs.
    void saveProgram(const QString& program)
    {
        state->userSettings.save(suiteApplication(), programsSection(), QStringLiteral("DataConfiguration"), program);
    }

    // Joins the connection log's lines with newlines, so tests can search across lines with
    // contains and endsWith.
    QString log()
    {
        return readTextLines(connectionLogPath(*state)).lines.join(QLatin1Char('\n'));
    }

    // Members are destroyed in reverse order, so state goes first, then dialogs, and the folder
    // last, after everything that refers to it.
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    // Holds a reference to dialogs, which is declared earlier and so outlives it.
    std::unique_ptr<ProgramState> state;
};

TEST_F(ConnectionTest, TheLogShowsServerAndUserButNeverThePassword)
{
    save(QStringLiteral("Provider"), QStringLiteral("sqlite"));
    save(QStringLiteral("Server"), folder.path());
    save(QStringLiteral("DBName"), QStringLiteral("store"));
    save(QStringLiteral("UserName"), QStringLiteral("clerk"));
    // The padding is stored as written; the loaded settings trim it, as the check below shows.
    save(QStringLiteral("Password"), QStringLiteral("  s3cret!  "));
    // An empty store.sqlite file in the Server folder is enough for the SQLite provider to find
    // the database that DBName names.
    QFile file(folder.filePath(QStringLiteral("store.sqlite")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_TRUE(OpenDatabase(*state));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(state->database->settings().Password, QStringLiteral("s3cret!"));
    const QString text = log();
    // The password appears only as asterisks after the server and user, and the later check rules
    // out the bare word anywhere in the log.
    EXPECT_TRUE(text.contains(QStringLiteral("Connect now ") + folder.path() + QStringLiteral(" clerk ********")));
    EXPECT_TRUE(text.contains(QStringLiteral("Server Status = 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Time verified")));
    EXPECT_FALSE(text.contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(readTextLines(connectionLogPath(*state)).ok);
}

TEST_F(ConnectionTest, AMissingDatabaseSaysWhatWasLookedForAndStops)
{
    // No configuration program in the program folder: the message is all there is.
    save(QStringLiteral("Provider"), QStringLiteral("sqlite"));
    save(QStringLiteral("Server"), folder.path());
    save(QStringLiteral("DBName"), QStringLiteral("absent"));
    save(QStringLiteral("Password"), QStringLiteral("hush-hush"));
    EXPECT_FALSE(OpenDatabase(*state));
    // Two messages are expected: the first names the configuration programs that were looked for,
    // and the last is the critical not-found text.
    ASSERT_EQ(dialogs.shown().size(), 2) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("ZOLDataConfiguration or zol-dbconfig")));
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Database not found.\r\nLooked for database \"absent\" in folder \"%1\" (SQLite).\r\n"
                             "If you are trying to connect to an existing database then run the Database "
                             "Configuration (zol-dbconfig).\r\nTo create a new database or convert files from "
                             "Pervasive run Vendrill")
                  .arg(folder.path()));
    EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
    // The log ends at the Database Create step and no absent.sqlite appears, so a missing SQLite
    // database is not created on the spot.
    EXPECT_TRUE(log().endsWith(QStringLiteral("Database Create")));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("absent.sqlite"))));
}

TEST_F(ConnectionTest, TheNotFoundMessageNamesProviderServerAndDatabaseButNeverThePassword)
{
    // One PostgreSQL server is shared by the tests; if it is not running, the assert stops this
    // test and prints the server's error.
    PostgresServer& server = PostgresServer::shared();
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    save(QStringLiteral("Provider"), QStringLiteral("postgres"));
    save(QStringLiteral("Server"), server.server());
    save(QStringLiteral("DBName"), QStringLiteral("nosuchstore"));
    save(QStringLiteral("UserName"), server.user());
    save(QStringLiteral("Password"), QStringLiteral("pg-hush-hush"));
    // A configuration that changes nothing: the database is still not there afterwards.
    const ConfigurationDouble configuration(folder.path(), folder.filePath(QStringLiteral("config")));
    saveProgram(configuration.program());
    // Both cases use the same configuration object, so runs() is cumulative: the interactive case
    // runs it once, and the unattended case adds no run, so the count reads 1 after each.
    struct Case {
        bool unattended;
        const char* program;   // what the message says to run
        int configurationRuns;
    } cases[] = {{false, "(configuration-double.sh)", 1},
                 {true, "(zol-dbconfig set, or zol-dbconfig in a desktop session)", 1}};
    for (const Case& c : cases) {
        ScriptedDialogs shown;
        shown.setUnattended(c.unattended);
        // A fresh ProgramState over the fixture's settings, carrying only this case's dialogs and
        // unattended flag.
        ProgramState run(shown, state->userSettings);
        run.programFolder = folder.path();
        EXPECT_FALSE(OpenDatabase(run));
        ASSERT_EQ(shown.shown().size(), 1) << shown.texts().join(u'|').toStdString();
        const QString text = shown.lastText();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Database not found.\r\nLooked for database \"nosuchstore\" on "
                                                   "server \"%1\" (PostgreSQL).\r\n")
                                        .arg(server.server())))
            << text.toStdString();
        // The program the message tells the user to run depends on whether the start is
        // unattended.
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.program))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("hush"))) << text.toStdString();
        EXPECT_EQ(configuration.runs().size(), c.configurationRuns);
    }
    EXPECT_FALSE(log().contains(QStringLiteral("hush")));
}

// The configuration program an interactive start runs when the login is missing or names no
// database: once, then the login is read and checked again.
TEST_F(ConnectionTest, AnInteractiveStartRunsTheConfigurationOnceThenTriesAgain)
{
    QFile store(folder.filePath(QStringLiteral("store.sqlite")));
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    store.close();
    // Arguments for a login pointing at SQLite, this folder and database store, which exists as
    // the empty file made above.
    const QStringList writesTheLogin{"--provider", "sqlite", "--server", folder.path(), "--dbname", "store"};
    struct Case {
        const char* name;
        QStringList before;        // DATABASE keys before the start: key, value, ...
        QStringList configuration; // what the stand-in writes (zol-dbconfig set arguments)
        bool unattended;
        bool opened;
        int runs;
        const char* message;       // the start of the one message shown; "" for none
    } cases[] = {
        {"no login at all", {}, writesTheLogin, false, true, 1, ""},
        {"a login naming a database that is not there",
         {"Provider", "sqlite", "Server", folder.path(), "DBName", "old"}, writesTheLogin, false, true, 1, ""},
        {"the configuration cancelled", {}, {}, false, false, 1, ""},
        {"a configuration that does not help", {"Provider", "sqlite", "Server", folder.path(), "DBName", "old"}, {},
         false, false, 1, "Database not found.\r\nLooked for database \"old\""},
        {"unattended, no login", {}, writesTheLogin, true, false, 0, "No database server is configured."},
        {"unattended, no such database", {"Provider", "sqlite", "Server", folder.path(), "DBName", "old"},
         writesTheLogin, true, false, 0, "Database not found.\r\nLooked for database \"old\""},
    };
    // Each case gets its own folder and settings root, so a login saved in one case cannot leak
    // into the next.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString caseFolder = folder.filePath(QStringLiteral("case%1").arg(++n));
        const QString configFolder = caseFolder + QStringLiteral("/config");
        ASSERT_TRUE(QDir().mkpath(caseFolder));
        UserSettings settings(configFolder);
        // before holds key and value pairs; the bound i + 1 < size skips a trailing key with no
        // value, so six entries save pairs at 0, 2 and 4.
        for (int i = 0; i + 1 < c.before.size(); i += 2)
            settings.save(suiteApplication(), QStringLiteral("DATABASE"), c.before[i], c.before[i + 1]);
        const ConfigurationDouble configuration(caseFolder, configFolder, c.configuration);
        // Naming the program in the settings makes it the first choice, ahead of any program found
        // in the folder.
        settings.save(suiteApplication(), programsSection(), QStringLiteral("DataConfiguration"), configuration.program());
        ScriptedDialogs shown;
        shown.setUnattended(c.unattended);
        ProgramState run(shown, settings);
        run.programFolder = caseFolder;

        EXPECT_EQ(OpenDatabase(run), c.opened);
        // Unattended cases expect zero runs, so the login stays as it was and the single message
        // reflects that unchanged login.
        EXPECT_EQ(configuration.runs().size(), c.runs);
        // An empty message string means that no message at all may be shown.
        if (*c.message) {
            ASSERT_EQ(shown.shown().size(), 1) << shown.texts().join(u'|').toStdString();
            EXPECT_TRUE(shown.lastText().startsWith(QString::fromUtf8(c.message))) << shown.lastText().toStdString();
        } else {
            EXPECT_TRUE(shown.shown().isEmpty()) << shown.texts().join(u'|').toStdString();
        }
        if (c.opened) {
            EXPECT_EQ(run.database->settings().DBName, QStringLiteral("store"));
            EXPECT_EQ(run.database->settings().provider, Provider::Sqlite);
        }
    }
}

TEST_F(ConnectionTest, TheConfigurationProgramIsTheSettingThenTheSuitesThenOurs)
{
    const QString suite = folder.filePath(QStringLiteral("ZOLDataConfiguration"));
    const QString ours = folder.filePath(QStringLiteral("zol-dbconfig"));
    // Creates an empty file; only the file's existence matters to the lookup.
    const auto touch = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    // No file gives an empty program. zol-dbconfig alone is chosen with the argument window;
    // adding ZOLDataConfiguration wins with no arguments; a saved DataConfiguration setting wins
    // over both.
    EXPECT_TRUE(databaseConfigurationProgram(*state).program.isEmpty());
    ASSERT_TRUE(touch(ours));
    EXPECT_EQ(databaseConfigurationProgram(*state).program, ours);
    EXPECT_EQ(databaseConfigurationProgram(*state).arguments, QStringList{QStringLiteral("window")});
    ASSERT_TRUE(touch(suite));
    EXPECT_EQ(databaseConfigurationProgram(*state).program, suite);
    EXPECT_TRUE(databaseConfigurationProgram(*state).arguments.isEmpty());
    saveProgram(QStringLiteral("/opt/store/configure"));
    EXPECT_EQ(databaseConfigurationProgram(*state).program, QStringLiteral("/opt/store/configure"));
    EXPECT_TRUE(databaseConfigurationProgram(*state).arguments.isEmpty());
}

TEST_F(ConnectionTest, NoServerConfiguredUnattendedFailsWithoutStartingAWindowProgram)
{
    // With nothing saved and unattended, the one message names the zol-dbconfig set command and no
    // window program is started.
    dialogs.setUnattended(true);
    EXPECT_FALSE(OpenDatabase(*state));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("zol-dbconfig set")));
}

TEST_F(ConnectionTest, AServerThatDoesNotAnswerIsReported)
{
    save(QStringLiteral("Provider"), QStringLiteral("postgres"));
    // An address expected not to answer: the two messages are the ZOL MSDE one and then the
    // Database Error text, and the log records status 0.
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
    // In local mode the saved Server and DBName are replaced: the server becomes the FOLDERS
    // SafeFolder value and the database ZOLRemote.
    state->localMode = true;
    state->userSettings.save(suiteApplication(), QStringLiteral("FOLDERS"), QStringLiteral("SafeFolder"), folder.path());
    save(QStringLiteral("Provider"), QStringLiteral("sqlite"));
    save(QStringLiteral("Server"), QStringLiteral("/elsewhere"));
    save(QStringLiteral("DBName"), QStringLiteral("Store"));
    EXPECT_TRUE(ReadDatabaseSettings(*state));
    EXPECT_EQ(state->database->settings().DBName, QStringLiteral("ZOLRemote"));
    EXPECT_EQ(state->database->settings().Server, folder.path());
    // For SQL Server the local server is the machine name followed by \ZOLSERVER.
    EXPECT_EQ(makeDialect(Provider::SqlServer)->localServer(QStringLiteral("TILL2"), {}),
              QStringLiteral("TILL2\\ZOLSERVER"));
}

TEST(ClockCommandTest, OnlyForAnotherMachineAndAsAnArgumentList)
{
    // Another machine gets net time as separate arguments. The same name in another letter case,
    // or an empty server, gives an empty list, so no command is run.
    EXPECT_EQ(clockCommand(QStringLiteral("SERVER1"), QStringLiteral("till2")),
              (QStringList{"net", "time", "\\\\SERVER1", "/set", "/Y"}));
    EXPECT_TRUE(clockCommand(QStringLiteral("till2"), QStringLiteral("TILL2")).isEmpty());
    EXPECT_TRUE(clockCommand(QString(), QStringLiteral("TILL2")).isEmpty());
    // serverMachine drops an instance name after the backslash and keeps a bare machine name as it
    // is.
    EXPECT_EQ(makeDialect(Provider::SqlServer)->serverMachine(QStringLiteral("SHOP\\ZOLSERVER")), QStringLiteral("SHOP"));
    EXPECT_EQ(makeDialect(Provider::SqlServer)->serverMachine(QStringLiteral("SHOP")), QStringLiteral("SHOP"));
}

} // namespace
} // namespace zol::test
