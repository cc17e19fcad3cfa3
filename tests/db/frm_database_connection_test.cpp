/*
 * Drives the database connection window through its widgets as a user would, and checks what it
 * shows and what it writes to the per-user settings file. Each test gets a temporary folder whose
 * config subfolder holds that file, and the fixture types the provider, server, database and login
 * into the window. The main test runs Test Connection and Save against a SQLite file and the
 * shared PostgreSQL test server. It then compares the saved DATABASE keys with what zol-dbconfig
 * set writes for the same login, so the window and the command must store settings alike. Other
 * tests cover loading saved settings, refusing an incomplete save and cancelling.
 */
#include "db/connection_setup.h"
#include "db/ui/frm_database_connection.h"
#include "platform/scripted_dialogs.h"
#include "platform/user_settings.h"
#include "support/postgres_server.h"
#include "support/program_runner.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zol;

namespace {

// The DATABASE keys of a per-user store, as text: key=value lines in key order.
QStringList databaseKeys(const QString& configFolder)
{
    // Reads the INI file directly with QSettings, so the check sees what is on disk; a missing
    // file gives an empty list.
    QSettings file(configFolder + QStringLiteral("/ZOL Settings.ini"), QSettings::IniFormat);
    file.beginGroup(QStringLiteral("DATABASE"));
    QStringList keys;
    for (const QString& key : file.childKeys())
        keys << key + QLatin1Char('=') + file.value(key).toString();
    // Sorted so two stores compare equal whatever order QSettings lists the keys in.
    keys.sort();
    return keys;
}

// A login to type into the window; user and password are typed only where the provider takes a
// login.
struct Login {
    const char* provider;  // as the window lists it
    QString server;
    QString database;
    QString user;
    QString password;
};

struct FrmDatabaseConnectionTest : ::testing::Test {
    QTemporaryDir root;
    QString configFolder = root.filePath(QStringLiteral("config"));
    ScriptedDialogs dialogs;

    void fill(FrmDatabaseConnection& window, const Login& login)
    {
        // The provider is chosen first because it decides whether the login fields are enabled,
        // which the check below reads; a provider text the list lacks gives index -1 and no
        // selection.
        window.cboProvider->setCurrentIndex(window.cboProvider->findText(QString::fromLatin1(login.provider)));
        // Fields are cleared first because keyClicks appends to any text already there, such as
        // values loaded from saved settings.
        for (QLineEdit* field : {window.txtServer, window.txtDatabase, window.txtUserName, window.txtPassword})
            field->clear();
        QTest::keyClicks(window.txtServer, login.server);
        QTest::keyClicks(window.txtDatabase, login.database);
        if (window.txtUserName->isEnabled()) {
            QTest::keyClicks(window.txtUserName, login.user);
            QTest::keyClicks(window.txtPassword, login.password);
        }
    }

    // What `zol-dbconfig set` writes for the same login, in a store of its own.
    QStringList writtenBySet(const Login& login, const QString& provider)
    {
        // A second config folder, cleared of any earlier file, so each call reflects this login
        // alone.
        const QString other = root.filePath(QStringLiteral("set-config"));
        QFile::remove(other + QStringLiteral("/ZOL Settings.ini"));
        // XDG_CONFIG_HOME points the program at that folder, and the password goes in on standard
        // input followed by a newline rather than on the command line.
        const zol::testing::ProcessRun run = zol::testing::runBuiltProgram(
            QStringLiteral("zol-dbconfig"),
            {QStringLiteral("set"), QStringLiteral("--provider"), provider, QStringLiteral("--server"), login.server,
             QStringLiteral("--dbname"), login.database, QStringLiteral("--user"), login.user,
             QStringLiteral("--password-stdin")},
            {{QStringLiteral("XDG_CONFIG_HOME"), other}}, login.password.toLocal8Bit() + '\n');
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        // The output must not echo the password; an empty password is skipped because every text
        // contains it.
        if (!login.password.isEmpty())
            EXPECT_FALSE((run.out + run.err).contains(login.password)) << run.out.toStdString();
        return databaseKeys(other);
    }
};

// Test Connection and Save on each database the tree supports (SQL Server needs a server
// the tests do not have).
TEST_F(FrmDatabaseConnectionTest, TestAndSaveOnSqliteAndPostgres)
{
    test::PostgresServer& server = test::PostgresServer::shared();
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    // windowstore is the database the connecting PostgreSQL cases find; nosuchstore is never
    // created.
    ASSERT_TRUE(server.createDatabase(QStringLiteral("windowstore")));
    // An empty file named shop.sqlite in the root folder is what the SQLite case that connects
    // opens.
    QFile file(root.filePath(QStringLiteral("shop.sqlite")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const QString secret = QStringLiteral("Tr0ub4dor&3");
    // Each case carries the login, the provider key zol-dbconfig takes, and whether Test should
    // connect. The failing cases are a missing SQLite file, a missing PostgreSQL database and a
    // server address on port 1.
    struct Case {
        Login login;
        const char* providerKey;
        bool connects;
        QString says;   // the start of the result line
    } cases[] = {
        {{"SQLite", root.path(), "shop", "sa", secret}, "sqlite", true,
         QStringLiteral("Connected to database \"shop\" in folder \"%1\" (SQLite).").arg(root.path())},
        {{"SQLite", root.path(), "nosuchshop", "sa", secret}, "sqlite", false,
         QStringLiteral("Not connected to database \"nosuchshop\" in folder \"%1\" (SQLite): The database file")
             .arg(root.path())},
        {{"PostgreSQL", server.server(), "windowstore", server.user(), secret}, "postgres", true,
         QStringLiteral("Connected to database \"windowstore\" on server \"%1\" (PostgreSQL).").arg(server.server())},
        {{"PostgreSQL", server.server(), "nosuchstore", server.user(), secret}, "postgres", false,
         QStringLiteral("Not connected to database \"nosuchstore\" on server \"%1\" (PostgreSQL): ").arg(server.server())},
        {{"PostgreSQL", QStringLiteral("127.0.0.1:1"), "windowstore", server.user(), secret}, "postgres", false,
         QStringLiteral("Not connected to database \"windowstore\" on server \"127.0.0.1:1\" (PostgreSQL): ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says.toStdString());
        // Each case starts with no settings file, so the checks after Test and Save see only this
        // case's writes.
        QFile::remove(configFolder + QStringLiteral("/ZOL Settings.ini"));
        FrmDatabaseConnection window(dialogs, UserSettings(configFolder));
        fill(window, c.login);
        // The password field masks its text for every provider, even when disabled.
        EXPECT_EQ(window.txtPassword->echoMode(), QLineEdit::Password);
        if (window.txtPassword->isEnabled()) {
            EXPECT_EQ(window.txtPassword->text(), secret);
            EXPECT_FALSE(window.txtPassword->displayText().contains(secret));
        }

        QTest::mouseClick(window.cmdTest, Qt::LeftButton);
        EXPECT_TRUE(window.lblResult->text().startsWith(c.says)) << window.lblResult->text().toStdString();
        EXPECT_EQ(window.lblResult->text().startsWith(QStringLiteral("Connected")), c.connects);
        EXPECT_FALSE(window.lblResult->text().contains(secret));
        // Test must leave the busy indicator balanced, keep the password out of the result line,
        // write no settings and create no missing SQLite file.
        EXPECT_EQ(dialogs.busyDepth(), 0);
        // A test writes nothing, and never makes the database it looked for.
        EXPECT_FALSE(QFile::exists(configFolder + QStringLiteral("/ZOL Settings.ini")));
        EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("nosuchshop.sqlite"))));

        QTest::mouseClick(window.cmdSave, Qt::LeftButton);
        // Save accepts the dialog even in the cases where Test failed.
        EXPECT_EQ(window.result(), QDialog::Accepted);
        // A SQLite store has no login: its fields stay as they were (here empty).
        Login asSet = c.login;
        if (!window.txtPassword->isEnabled()) {
            asSet.user.clear();
            asSet.password.clear();
        }
        // The window and zol-dbconfig set must produce the same sorted key=value lines for this
        // login.
        EXPECT_EQ(databaseKeys(configFolder), writtenBySet(asSet, QString::fromLatin1(c.providerKey)));
        // No message box may have appeared; on failure the shown texts are printed joined by |.
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    }
}

TEST_F(FrmDatabaseConnectionTest, OpensOnTheSavedLoginWithThePasswordHidden)
{
    UserSettings store(configFolder);
    const QString section = QStringLiteral("DATABASE");
    // Settings are written under suiteApplication before the window opens, using the stored key
    // postgres and a server with a port.
    store.save(suiteApplication(), section, QStringLiteral("Provider"), QStringLiteral("postgres"));
    store.save(suiteApplication(), section, QStringLiteral("Server"), QStringLiteral("db.shop:5433"));
    store.save(suiteApplication(), section, QStringLiteral("DBName"), QStringLiteral("Store"));
    store.save(suiteApplication(), section, QStringLiteral("UserName"), QStringLiteral("clerk"));
    store.save(suiteApplication(), section, QStringLiteral("Password"), QStringLiteral("hidden-one"));
    FrmDatabaseConnection window(dialogs, store);
    // The stored key postgres is shown as PostgreSQL in the list, and every saved field is loaded
    // into its box.
    EXPECT_EQ(window.cboProvider->currentText(), QStringLiteral("PostgreSQL"));
    EXPECT_EQ(window.txtServer->text(), QStringLiteral("db.shop:5433"));
    EXPECT_EQ(window.txtDatabase->text(), QStringLiteral("Store"));
    EXPECT_EQ(window.txtUserName->text(), QStringLiteral("clerk"));
    EXPECT_EQ(window.txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(window.txtPassword->displayText().contains(QStringLiteral("hidden-one")));
    // The label reads &Server, the & marking its shortcut letter; switching to SQLite relabels it
    // &Folder.
    EXPECT_EQ(window.lblServer->text(), QStringLiteral("&Server"));

    // SQLite has a folder and no login.
    window.cboProvider->setCurrentIndex(window.cboProvider->findText(QStringLiteral("SQLite")));
    EXPECT_EQ(window.lblServer->text(), QStringLiteral("&Folder"));
    EXPECT_FALSE(window.txtUserName->isEnabled());
    EXPECT_FALSE(window.txtPassword->isEnabled());
    // The fields typed so far stay.
    EXPECT_EQ(window.txtServer->text(), QStringLiteral("db.shop:5433"));
}

TEST_F(FrmDatabaseConnectionTest, SaveWithoutServerOrDatabaseWritesNothing)
{
    // One login lacks a server and the other a database.
    const Login missing[] = {{"PostgreSQL", "", "Store", "sa", "x"}, {"SQLite", root.path(), "", "sa", ""}};
    for (const Login& login : missing) {
        FrmDatabaseConnection window(dialogs, UserSettings(configFolder));
        fill(window, login);
        QTest::mouseClick(window.cmdSave, Qt::LeftButton);
        // Each incomplete login is refused with a message starting "Not saved: Give the", and no
        // settings file is written.
        EXPECT_NE(window.result(), QDialog::Accepted);
        EXPECT_TRUE(window.lblResult->text().startsWith(QStringLiteral("Not saved: Give the")))
            << window.lblResult->text().toStdString();
        EXPECT_FALSE(QFile::exists(configFolder + QStringLiteral("/ZOL Settings.ini")));
    }
}

TEST_F(FrmDatabaseConnectionTest, CancelWritesNothing)
{
    FrmDatabaseConnection window(dialogs, UserSettings(configFolder));
    fill(window, {"SQLite", root.path(), "shop", "sa", ""});
    // Cancel rejects the dialog and writes no settings, even with a complete SQLite login typed
    // in.
    QTest::mouseClick(window.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(configFolder + QStringLiteral("/ZOL Settings.ini")));
}

} // namespace
