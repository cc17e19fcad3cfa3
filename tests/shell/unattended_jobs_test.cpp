/*
 * Runs the built zolpayroll and zol-dbconfig as child processes with only their own per-user
 * settings. It checks exit status, stdout and stderr. The fixture keeps XDG_CONFIG_HOME and
 * XDG_DATA_HOME inside a temporary folder. Two tests first build a demo store with "zol-dbconfig
 * demo", which also saves the store's location in those settings. The tests cover a missing data
 * folder, an export, export, import sequence, a failed export and command lines given without a
 * display.
 */
#include "support/program_runner.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The scheduled jobs as an administrator runs them: the real programs, on a demo store,
// with nothing but their own per-user settings.
namespace {

using zol::testing::ProcessRun;

struct UnattendedJobsTest : ::testing::Test {
    QTemporaryDir root;

    // Both folders lie inside root. Runs within one test therefore share settings, and each test
    // starts with none.
    ProcessRun run(const QString& program, const QStringList& arguments)
    {
        return zol::testing::runBuiltProgram(program, arguments,
                                             {{QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config"))},
                                              {QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data"))}});
    }
};

} // namespace

TEST_F(UnattendedJobsTest, WithoutADataFolderTheJobEndsAtOnceWithTheReason)
{
    // With no settings there is no data folder. Both jobs must exit 2 and mention the data path,
    // in any letter case.
    for (const QString& job : {QStringLiteral("E"), QStringLiteral("I")}) {
        const ProcessRun r = run(QStringLiteral("zolpayroll"), {job});
        EXPECT_EQ(r.status, 2) << job.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("data path"), Qt::CaseInsensitive)) << r.err.toStdString();
    }
}

TEST_F(UnattendedJobsTest, ExportThenNothingNewThenImportOnTheDemoStore)
{
    const QString store = root.filePath(QStringLiteral("store"));
    const ProcessRun built = run(QStringLiteral("zol-dbconfig"), {QStringLiteral("demo"), store});
    ASSERT_EQ(built.status, 0) << built.err.toStdString();

    // The first export posts the demo charges. It must report twelve employees and leave a
    // non-empty Deductions.csv and exactly one PDF report in the export folder.
    const ProcessRun first = run(QStringLiteral("zolpayroll"), {QStringLiteral("E")});
    ASSERT_EQ(first.status, 0) << first.err.toStdString() << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("Employees posted:  12"))) << first.out.toStdString();
    EXPECT_TRUE(QFileInfo(store + QStringLiteral("/export/Deductions.csv")).size() > 0);
    EXPECT_EQ(QDir(store + QStringLiteral("/export")).entryList({QStringLiteral("Payroll Deductions *.pdf")}).size(), 1);

    // Run again at once, the export finds nothing new and still exits 0.
    const ProcessRun second = run(QStringLiteral("zolpayroll"), {QStringLiteral("E")});
    ASSERT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("nothing to deduct"))) << second.out.toStdString();

    // The import must report one account added and one leaver marked "D".
    const ProcessRun import = run(QStringLiteral("zolpayroll"), {QStringLiteral("I")});
    ASSERT_EQ(import.status, 0) << import.err.toStdString();
    EXPECT_TRUE(import.out.contains(QStringLiteral("accounts added:      1"))) << import.out.toStdString();
    EXPECT_TRUE(import.out.contains(QStringLiteral("leavers marked \"D\":  1"))) << import.out.toStdString();
}

TEST_F(UnattendedJobsTest, AFailedNightIsExplainedOnStderrAndInTheRunLog)
{
    const QString store = root.filePath(QStringLiteral("store"));
    ASSERT_EQ(run(QStringLiteral("zol-dbconfig"), {QStringLiteral("demo"), store}).status, 0);
    // The export folder the settings name has gone.
    QFile ini(store + QStringLiteral("/ZOL.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    QByteArray text = ini.readAll();
    ini.close();
    text.replace("PayRoll Export Path=" + (store + QStringLiteral("/export")).toLocal8Bit(),
                 "PayRoll Export Path=" + root.filePath(QStringLiteral("gone")).toLocal8Bit());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(text);
    ini.close();

    const ProcessRun failed = run(QStringLiteral("zolpayroll"), {QStringLiteral("E")});
    // A job that starts but fails exits 1, while start-up failures above exit 2. The reason must
    // appear both on stderr and in PayRoll.log.
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("nothing was exported or posted"))) << failed.err.toStdString();
    QFile log(store + QStringLiteral("/PayRoll.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("nothing was exported or posted"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Last Invoice in Export Range=\r\n")); // the marker did not move
}

// Unknown options and starts without a display aborted inside Qt (exit 134) instead of saying
// what was wrong.
TEST_F(UnattendedJobsTest, CommandLinesWithoutADisplayEndWithAUsefulMessage)
{
    struct Case {
        const char* program;
        QStringList arguments;
        int status;
        const char* out;  // expected in stdout ("" for nothing)
        const char* err;  // expected in stderr ("" for nothing)
    } cases[] = {
        {"zolpayroll", {"--bogus"}, 64, "", "unknown option --bogus"},
        {"zolpayroll", {"-x", "E"}, 64, "", "Usage: zolpayroll"},
        {"zolpayroll", {"help"}, 2, "", "need a desktop session"},
        {"zolpayroll", {"e"}, 2, "", "zolpayroll E (export) and zolpayroll I (import)"},
        {"zolpayroll", {}, 2, "", "need a desktop session"},
        {"zolpayroll", {"--help"}, 0, "Usage: zolpayroll", ""},
        {"zolpayroll", {"--version"}, 0, "zolpayroll 0.", ""},
        {"zol-dbconfig", {"--help"}, 0, "usage: zol-dbconfig", ""},
        {"zol-dbconfig", {"--version"}, 0, "zol-dbconfig 0.", ""},
        {"zol-dbconfig", {"frobnicate"}, 64, "", "unknown command \"frobnicate\""},
        {"zol-dbconfig", {"show"}, 0, "No per-user settings file", ""},
    };
    for (const Case& c : cases) {
        // Names the command line in every failure message.
        const QString what = QString::fromLatin1(c.program) + QLatin1Char(' ') + c.arguments.join(u' ');
        const ProcessRun r = run(QString::fromLatin1(c.program), c.arguments);
        EXPECT_EQ(r.status, c.status) << what.toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(c.out))) << what.toStdString() << "\n" << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.err))) << what.toStdString() << "\n" << r.err.toStdString();
        // An empty expected stdout also requires that nothing at all was printed there.
        if (*c.out == 0) {
            EXPECT_TRUE(r.out.isEmpty()) << what.toStdString() << "\n" << r.out.toStdString();
        }
        // Every status 2 message must be one line once trimmed.
        if (c.status == 2) {
            EXPECT_EQ(r.err.trimmed().count(u'\n'), 0) << "one line: " << r.err.toStdString();
        }
    }
}
