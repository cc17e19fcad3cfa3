/*
 * Runs start-up against a real demo store built by zol-dbconfig, with the database login removed
 * from the per-user settings, to check when the configuration program may start. The fixture
 * points XDG_CONFIG_HOME and XDG_DATA_HOME into a temporary folder. That way the child programs
 * and the in-process UserSettings share one settings file. A ConfigurationDouble is saved as the
 * DataConfiguration program and records each of its runs. An interactive start may run it, but
 * unattended jobs and zol-dbconfig without a display must not.
 */
#include "db/connection_settings.h"
#include "db/database.h"
#include "db/record_ops.h"
#include "db/table_registry.h"
#include "platform/scripted_dialogs.h"
#include "shell/program_state.h"
#include "shell/startup.h"
#include "support/configuration_double.h"
#include "support/program_runner.h"
#include "tables/table_catalog.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zol;
using zol::testing::ConfigurationDouble;
using zol::testing::ProcessRun;

namespace {

// Settings section that holds the login keys the tests remove, change and restore.
const QString kDatabase = QStringLiteral("DATABASE");

// A store whose per-user settings hold the data folder but no database login.
struct DatabaseConfigurationTest : ::testing::Test {
    // Removed along with the fixture, so each test starts with no settings and no store.
    QTemporaryDir root;
    QString configFolder = root.filePath(QStringLiteral("config"));
    UserSettings store{configFolder};

    // Builds the store in root/store through the real program. A non-zero exit fails the test
    // without stopping it. The build also leaves the data folder and a database login in the
    // shared settings, which the tests below read back.
    QString demoStore()
    {
        const QString folder = root.filePath(QStringLiteral("store"));
        const ProcessRun built = run(QStringLiteral("zol-dbconfig"), {QStringLiteral("demo"), folder});
        EXPECT_EQ(built.status, 0) << built.err.toStdString();
        return folder;
    }

    // The children get the fixture's config and data folders, so they read and write the same
    // settings file as store.
    ProcessRun run(const QString& program, const QStringList& arguments)
    {
        return zol::testing::runBuiltProgram(program, arguments,
                                             {{QStringLiteral("XDG_CONFIG_HOME"), configFolder},
                                              {QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data"))}});
    }

    // Saves the double's program under the programs section, where the interactive start in the
    // first test finds and runs it.
    void useConfiguration(const ConfigurationDouble& configuration)
    {
        store.save(suiteApplication(), programsSection(), QStringLiteral("DataConfiguration"), configuration.program());
    }
};

} // namespace

// An interactive start without a login runs the configuration, reads what it wrote and goes
// on to the first window.
TEST_F(DatabaseConfigurationTest, AnInteractiveStartWithoutALoginRunsTheConfigurationAndGoesOn)
{
    // The demo login is read before its keys are removed. This lets the double write the same
    // provider, server and database name back.
    const QString folder = demoStore();
    const ConnectionSettings demo = ConnectionSettings::read(store);
    for (const char* key : {"Provider", "Server", "DBName", "UserName"})
        store.remove(suiteApplication(), kDatabase, QString::fromLatin1(key));
    const ConfigurationDouble configuration(root.path(), configFolder,
                                            {QStringLiteral("--provider"), providerName(demo.provider),
                                             QStringLiteral("--server"), demo.Server, QStringLiteral("--dbname"),
                                             demo.DBName});
    useConfiguration(configuration);

    // The table steps call the real database code. runInteractive only records its call, so no
    // window opens.
    ScriptedDialogs dialogs;
    ProgramState state(dialogs, store);
    state.programFolder = root.path();
    QStringList calls;
    StartupSteps steps;
    steps.openTables = [&](ProgramState& s) {
        calls << QStringLiteral("openTables");
        return OpenTables(s);
    };
    steps.openTable = [](ProgramState& s, short table) { return OpenTable(s, table); };
    steps.closeAllTables = [](ProgramState& s) { CloseAllTables(s); };
    steps.runInteractive = [&](ProgramState&) {
        calls << QStringLiteral("runInteractive");
        return 0;
    };
    // An empty argument list is an interactive start. To pass, the configuration must run once and
    // show no dialog, and the reopened database must carry the name it wrote.
    EXPECT_EQ(RunStartup(state, parseCommandLine({}), steps), 0);
    EXPECT_EQ(calls, (QStringList{"openTables", "runInteractive"}));
    EXPECT_EQ(configuration.runs().size(), 1);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(state.database->settings().DBName, demo.DBName);
    EXPECT_EQ(state.dataPath, folder);
}

// The nightly jobs never open a window: without a login, or with one that names no
// database, they say what to run and end with a failure, and the configuration never runs.
TEST_F(DatabaseConfigurationTest, TheUnattendedJobsNeverStartTheConfiguration)
{
    demoStore();
    const ConfigurationDouble configuration(root.path(), configFolder);
    useConfiguration(configuration);
    const struct {
        const char* key;
        const char* value;   // nullptr: removed
        const char* says;
    } cases[] = {
        {"Server", nullptr, "No database server is configured. Set the database with \"zol-dbconfig set\""},
        {"DBName", "nosuchstore", "Database not found. / Looked for database \"nosuchstore\" in folder"},
    };
    for (const auto& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        // Kept so the loop can put the login back. Each case then changes only its own key from a
        // working login.
        const QString kept = store.get(suiteApplication(), kDatabase, key);
        if (c.value)
            store.save(suiteApplication(), kDatabase, key, QString::fromLatin1(c.value));
        else
            store.remove(suiteApplication(), kDatabase, key);
        // Both jobs must exit with status 2 and print the case's message on stderr.
        for (const QString& job : {QStringLiteral("E"), QStringLiteral("I")}) {
            const ProcessRun r = run(QStringLiteral("zolpayroll"), {job});
            EXPECT_EQ(r.status, 2) << job.toStdString() << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        }
        store.save(suiteApplication(), kDatabase, key, kept);
    }
    // Checked once after all cases. Neither a missing server nor an unknown database may start the
    // configuration from an unattended job.
    EXPECT_TRUE(configuration.runs().isEmpty()) << configuration.runs().join(u'|').toStdString();
}

// zol-dbconfig bare opens its window only where it can be seen.
TEST_F(DatabaseConfigurationTest, ZolDbconfigWithoutArgumentsAndWithoutADisplayPrintsItsUsage)
{
    // The empty name leaves QT_QPA_PLATFORM unset. "offscreen" and "minimal" count as no visible
    // display. In all three cases the bare program must print its usage with status 64.
    for (const char* platform : {"", "offscreen", "minimal"}) {
        QMap<QString, QString> environment{{QStringLiteral("XDG_CONFIG_HOME"), configFolder}};
        if (*platform)
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
        const ProcessRun r = zol::testing::runBuiltProgram(QStringLiteral("zol-dbconfig"), {}, environment);
        EXPECT_EQ(r.status, 64) << platform;
        EXPECT_TRUE(r.err.contains(QStringLiteral("zol-dbconfig [window]"))) << r.err.toStdString();
    }
    // Asking for the window outright, with no display, is a different failure. It must give status
    // 2 and a message naming the desktop session.
    const ProcessRun r = run(QStringLiteral("zol-dbconfig"), {QStringLiteral("window")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("the window needs a desktop session"))) << r.err.toStdString();
}
