/*
 * Tests RunStartup with every later step replaced by a recorder. Each test checks the order of
 * steps, the exit code and the state start-up leaves. Cases cover export, import, failing tables,
 * the training folder and a missing data path. The fixture saves its own data folder in the
 * settings and can make openTables, one chosen table or the job fail. A separate test checks that
 * LoadTerms reads ZOLDealers.rsf into its defaults and overrides.
 */
#include "config/data_path.h"
#include "config/ui/frm_sm_datapath2.h"
#include "platform/paths.h"
#include "platform/scripted_dialogs.h"
#include "shell/program_state.h"
#include "shell/startup.h"
#include "support/when_shown.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zol;

namespace {

// A start-up with every later step replaced by a recorder, on a data folder of its own.
struct StartupFixture : ::testing::Test {
    QTemporaryDir root;
    ScriptedDialogs dialogs;
    UserSettings store{root.filePath(QStringLiteral("config"))};
    ProgramState state{dialogs, store};
    QString dataFolder = root.filePath(QStringLiteral("data"));
    QStringList calls;
    StartupSteps steps;
    // These switches force failures: openTables' result, the number of a table that will not open
    // (0 matches none of tables 1 to 6) and the job's result.
    bool openTablesResult = true;
    short failingTable = 0;
    bool jobResult = true;

    // The data folder is created and saved as DATAPATH before each test, so start-up finds a valid
    // path by default.
    void SetUp() override
    {
        QDir().mkpath(dataFolder);
        state.programFolder = root.path();
        store.save(suiteApplication(), QStringLiteral("DATABASE"), QStringLiteral("DATAPATH"), dataFolder);
        steps.showLoading = [this](ProgramState&) { calls << QStringLiteral("showLoading"); };
        steps.hideLoading = [this](ProgramState&) { calls << QStringLiteral("hideLoading"); };
        steps.openTables = [this](ProgramState&) {
            calls << QStringLiteral("openTables");
            return openTablesResult;
        };
        steps.openTable = [this](ProgramState&, short table) {
            calls << QStringLiteral("openTable %1").arg(table);
            return table != failingTable;
        };
        steps.closeAllTables = [this](ProgramState&) { calls << QStringLiteral("closeAllTables"); };
        steps.runInteractive = [this](ProgramState&) {
            calls << QStringLiteral("runInteractive");
            return 0;
        };
        // Records only the file name, so the checks do not depend on the temporary folder's path.
        steps.runImport = [this](ProgramState&, const QString& file) {
            calls << QStringLiteral("runImport ") + QFileInfo(file).fileName();
            return jobResult;
        };
        steps.runExport = [this](ProgramState&) {
            calls << QStringLiteral("runExport");
            return jobResult;
        };
    }

    // Parses the arguments as the program would, then runs start-up with the fixture's steps.
    int start(const QStringList& args) { return RunStartup(state, parseCommandLine(args), steps); }
};

// The database opens first, then tables 1 to 6 in order. Every start that reaches a job must show
// this whole sequence.
const QStringList kOpenAll = {"openTables", "openTable 1", "openTable 2", "openTable 3",
                              "openTable 4", "openTable 5", "openTable 6"};

} // namespace

// Loading is hidden after all tables open and before the job, and the tables close after it.
// Export sets exportEndDate to today in yyyyMMdd form.
TEST_F(StartupFixture, ExportRunsTheJobWithTodayAsEndDateAndCloses)
{
    EXPECT_EQ(start({QStringLiteral("E")}), ExitOk);
    const QStringList expected = QStringList{"showLoading"} + kOpenAll
        + QStringList{"hideLoading", "runExport", "closeAllTables"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(state.startMode, StartMode::Export);
    EXPECT_EQ(state.exportEndDate, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(state.dataPath, dataFolder);
}

// The tables are still closed after a failed job.
TEST_F(StartupFixture, AFailedExportIsANonZeroExit)
{
    jobResult = false;
    EXPECT_EQ(start({QStringLiteral("E")}), ExitJobFailed);
    EXPECT_TRUE(calls.endsWith(QStringLiteral("closeAllTables")));
}

// With no qcemps.csv in the data folder, the job is never called. The message gives the full path
// it looked for.
TEST_F(StartupFixture, ImportWithoutItsFileSaysSoAndNeverRunsTheJob)
{
    EXPECT_EQ(start({QStringLiteral("I")}), ExitJobFailed);
    EXPECT_FALSE(calls.contains(QStringLiteral("runImport qcemps.csv")));
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Import File not found ") + joinPath(dataFolder, QStringLiteral("qcemps.csv")));
    EXPECT_TRUE(calls.endsWith(QStringLiteral("closeAllTables")));
}

// An empty file is enough to start the job, and the recorder decides the result. On success no
// dialog appears. On failure the message is "Import Unsuccessful" with a trailing blank.
TEST_F(StartupFixture, ImportRunsOnTheExportFoldersFileAndReportsFailure)
{
    QFile file(joinPath(dataFolder, QStringLiteral("qcemps.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(start({QStringLiteral("I")}), ExitOk);
    EXPECT_TRUE(calls.contains(QStringLiteral("runImport qcemps.csv")));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    calls.clear();
    jobResult = false;
    EXPECT_EQ(start({QStringLiteral("I")}), ExitJobFailed);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Import Unsuccessful "));
}

// Table 3 fails, so table 4 onward never opens and no job runs, yet closeAllTables still runs.
TEST_F(StartupFixture, ATableThatWillNotOpenStopsTheStartAndClosesTheRest)
{
    failingTable = 3;
    EXPECT_EQ(start({QStringLiteral("E")}), ExitStartFailed);
    EXPECT_FALSE(calls.contains(QStringLiteral("openTable 4")));
    EXPECT_FALSE(calls.contains(QStringLiteral("runExport")));
    EXPECT_TRUE(calls.contains(QStringLiteral("closeAllTables")));
}

// When the database will not open, not even table 1 is tried.
TEST_F(StartupFixture, ADatabaseThatWillNotOpenRunsNoJob)
{
    openTablesResult = false;
    EXPECT_EQ(start({QStringLiteral("E")}), ExitStartFailed);
    EXPECT_FALSE(calls.contains(QStringLiteral("openTable 1")));
    EXPECT_FALSE(calls.contains(QStringLiteral("runExport")));
}

// The lower-cased training folder is still recognised, even with a STATION value saved. It sets
// training, keeps the start interactive, sets the testing company name and clears headOffice.
TEST_F(StartupFixture, TrainingFolderInAnyCaseForcesInteractiveAndSkipsTheDataPathCheck)
{
    const QString training = trainingFolder(state.userSettings);
    store.save(suiteApplication(), QStringLiteral("DATABASE"), QStringLiteral("STATION"), QStringLiteral("3"));
    // The training folder need not exist: it is taken as given, never validated.
    EXPECT_EQ(start({QStringLiteral("SCODE=MGR|PATH=") + training.toLower()}), 0);
    EXPECT_TRUE(state.training);
    EXPECT_EQ(state.startMode, StartMode::Interactive);
    EXPECT_EQ(state.userCode, QStringLiteral("MGR"));
    EXPECT_EQ(state.companyName, QStringLiteral("TESTING - Invalid"));
    EXPECT_FALSE(state.headOffice);
    EXPECT_TRUE(calls.contains(QStringLiteral("runInteractive")));
    EXPECT_EQ(dialogs.unexpectedQuestions(), 0);
}

// Without DATAPATH an unattended start ends before showLoading but still shows a message.
TEST_F(StartupFixture, NoUsableDataPathInAnUnattendedJobEndsAtOnceWithAMessage)
{
    dialogs.setUnattended(true);
    store.remove(suiteApplication(), QStringLiteral("DATABASE"), QStringLiteral("DATAPATH"));
    EXPECT_EQ(start({QStringLiteral("E")}), ExitStartFailed);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(dialogs.shown().isEmpty());
}

// With no data path set, an interactive start asks to define one; the path accepted in the
// "Set Data Path" window is the one the start goes on with.
TEST_F(StartupFixture, APathDefinedInTheDataPathWindowCarriesTheStartOn)
{
    // installDataPathWindow makes start-up use the real frmSM_DATAPATH2. The queued yes answers
    // the offer to define a path. The handler types the folder and accepts with F10.
    store.remove(suiteApplication(), QStringLiteral("DATABASE"), QStringLiteral("DATAPATH"));
    installDataPathWindow(state);
    dialogs.queueYesNo(true);
    zoltest::WhenShown<frmSM_DATAPATH2> define([this](frmSM_DATAPATH2& window) {
        window.txtEdit[0]->setText(dataFolder);
        QTest::keyClick(&window, Qt::Key_F10);
    });

    EXPECT_EQ(start({}), ExitOk);

    EXPECT_TRUE(define.called());
    EXPECT_EQ(state.dataPath, dataFolder);
    EXPECT_EQ(store.get(suiteApplication(), QStringLiteral("DATABASE"), QStringLiteral("DATAPATH")), dataFolder);
    // After the path is defined, the start follows the normal interactive sequence with no extra
    // steps.
    const QStringList expected = QStringList{"showLoading"} + kOpenAll + QStringList{"hideLoading", "runInteractive"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(dialogs.unexpectedQuestions(), 0);
}

// Index 7 is taken. Index 101 must not land in the last slot, 100. Index 0 is a valid slot, and
// the line without an index does not overwrite it. The defaults do not depend on the file.
TEST(LoadTerms, DefaultsAndOverridesWithinTheTable)
{
    QTemporaryDir folder;
    QFile file(joinPath(folder.path(), QStringLiteral("ZOLDealers.rsf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[INDEX]7[USER]Shop\r\n[INDEX]101[USER]Too far\r\n[INDEX]0[USER]Zero\r\n[USER]No index\r\n");
    file.close();
    Terms terms;
    LoadTerms(terms, folder.path());
    EXPECT_EQ(terms.defaults[1], QStringLiteral("Regions Management"));
    EXPECT_EQ(terms.defaults[15], QStringLiteral("Sta."));
    EXPECT_EQ(terms.overrides[7], QStringLiteral("Shop"));
    EXPECT_EQ(terms.overrides[0], QStringLiteral("Zero"));
    EXPECT_TRUE(terms.overrides[100].isEmpty());
}
