/*
 * Tests the nightly export job on a fixture store: the report it prints and saves as a PDF, what a
 * night with nothing to deduct leaves behind, the summary text saying where the report went, and
 * how report PDFs are named so none is overwritten. Printing is a callback, so each test sees
 * whether printing was asked for and chooses its result.
 */
#include "payroll/deduction_report.h"
#include "payroll/export_job.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace zol;
using namespace zol::testing;

TEST_F(StoreFixture, TheExportJobSavesTheReportAsAPdfWithItsRows)
{
    makeStore();
    writeIni("[PAYROLL]\r\nPayRoll Format=Kronos\r\n");
    addEmployee("1001", "555001", "Doe", "John", 10000);
    addCharge(1, "1001", {{0, 2500}});
    state.exportEndDate = QStringLiteral("20261213");
    QString printed;
    // The callback stands in for the printer; returning true with a name reports the report as
    // printed on that printer.
    ASSERT_TRUE(RunExportJob(state, [&printed](const ReportDocument&) {
        printed = QStringLiteral("printed");
        return ReportPrinting{true, QStringLiteral("Office")};
    }));
    EXPECT_EQ(printed, QStringLiteral("printed"));

    const QStringList pdfs = QDir(dataFolder).entryList({QStringLiteral("Payroll Deductions *.pdf")});
    ASSERT_EQ(pdfs.size(), 1);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Reading the PDF's text needs pdftotext; without it the test is skipped, after the file
    // itself has already been checked.
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess process;
    // -layout keeps columns on their lines and - sends the text to standard output; the wait is
    // capped at 30 seconds.
    process.start(pdftotext, {QStringLiteral("-layout"), QDir(dataFolder).filePath(pdfs.first()), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // The range line is expected to end on the exportEndDate set above.
    for (const char* expected : {"Demo Store", "Payroll Deductions", "12/01/2026 to 12/13/2026", "Employee#",
                                 "555001", "25.00", "Total Deductions", "Page 1"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
}

// Every night with nothing to deduct once left a report with headings only in the export
// folder, which is also the payroll system's pickup folder.
TEST_F(StoreFixture, ANightWithNothingToDeductLeavesNoReportFileAndIsRecorded)
{
    makeStore();
    writeIni("[PAYROLL]\r\nPayRoll Format=Kronos\r\nLast Invoice in Export Range=\r\n");
    addEmployee("1001", "555001", "Doe", "John", 10000);
    bool asked = false;
    ASSERT_TRUE(RunExportJob(state, [&asked](const ReportDocument&) {
        asked = true;
        return ReportPrinting{};
    }));
    // With no charges the printer callback is never called and neither a PDF nor PayRoll.log is
    // written. The run is still recorded as one ZolPayrollRuns row with State E and zero
    // deductions.
    EXPECT_FALSE(asked);
    EXPECT_TRUE(QDir(dataFolder).entryList({QStringLiteral("*.pdf")}).isEmpty());
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("PayRoll.log"))));
    EXPECT_EQ(rows(QStringLiteral("SELECT State, Deductions FROM ZolPayrollRuns")), QStringList{"E|0"});
}

TEST(ExportSummary, SaysOncePlainlyWhereTheReportWent)
{
    DeductionReportResult result;
    result.run.deductions = 3;
    // The reason printing failed follows the path on the same line, and no separate no-printer
    // warning is added.
    const QString notPrinted = exportSummaryText(result, QStringLiteral("/x/r.pdf"), {false, QStringLiteral("no default printer")});
    EXPECT_TRUE(notPrinted.contains(QStringLiteral("Report:            saved as /x/r.pdf (not printed: no default printer)\n")))
        << notPrinted.toStdString();
    EXPECT_FALSE(notPrinted.contains(QStringLiteral("No printer is set up")));
    const QString printed = exportSummaryText(result, QStringLiteral("/x/r.pdf"), {true, QStringLiteral("Office")});
    EXPECT_TRUE(printed.contains(QStringLiteral("Report:            saved as /x/r.pdf and printed on Office\n")));
    EXPECT_EQ(printed.count(QStringLiteral("r.pdf")), 1);
}

TEST(ReportPdfName, NeverReplacesAnEarlierReport)
{
    QTemporaryDir folder;
    const QString first = uniqueReportPdfPath(folder.path(), QStringLiteral("2026-12-13 010203"));
    QFile(first).open(QIODevice::WriteOnly);
    // With the first name now taken on disk, the next call appends (2) before .pdf instead of
    // reusing that name.
    const QString second = uniqueReportPdfPath(folder.path(), QStringLiteral("2026-12-13 010203"));
    EXPECT_NE(first, second);
    EXPECT_TRUE(second.endsWith(QStringLiteral("Payroll Deductions 2026-12-13 010203 (2).pdf")));
}
