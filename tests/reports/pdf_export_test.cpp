/*
 * Checks that SaveReportPdf writes a report's texts and page breaks into a PDF and returns an
 * error text for paths it cannot write. It also checks that printReport, given a PDF-format
 * QPrinter, prints only the pages asked for. The PdfTextTest fixture gives each test its own
 * temporary folder and skips the test when pdftotext is not installed, because the text checks
 * read the written file back through it. The error test reads nothing back, so it is a plain TEST
 * without the fixture.
 */
#include "reports/pdf_export.h"
#include "reports/report_document.h"
#include "reports/ui/report_printer.h"
#include "support/report_samples.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zol;

namespace {

using zoltest::pdfText;
using zoltest::sampleReport;

// Tests that read back what was written, with pdftotext.
struct PdfTextTest : ::testing::Test {
    // Removed with its contents when the fixture is destroyed, so each test writes into an empty
    // folder of its own.
    QTemporaryDir dir;
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
};

} // namespace

TEST_F(PdfTextTest, WritesTheReportsTexts)
{
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    // An empty string means the save succeeded; any other value is the error text, which the
    // assertion prints if it fails.
    ASSERT_EQ(SaveReportPdf(sampleReport(3), path), QString());
    const QString text = pdfText(path);
    for (const char* expected : {"ACME Stores", "Payroll Deductions", "Employee#", "E2", "03/01/2026", "3.50", "Page 1",
                                 "03/09/2026 3:05 PM"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    // Three rows fit on one page, so no second page number may appear anywhere in the text.
    EXPECT_FALSE(text.contains(QStringLiteral("Page 2")));
}

TEST_F(PdfTextTest, AReportOfTwoPagesMakesTwoPdfPages)
{
    const QString path = dir.filePath(QStringLiteral("long.pdf"));
    ASSERT_EQ(SaveReportPdf(sampleReport(90), path), QString());
    // pdftotext ends each page with a form feed. SkipEmptyParts drops the empty piece after the
    // last one, so the list holds one entry per page.
    const QStringList pages = pdfText(path).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    // The second page must repeat the column heading and carry its own page number and the last
    // row's cell.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Employee#")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Page 2")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("E90")));
}

TEST(PdfExport, AnUnwritablePathGivesAnError)
{
    QTemporaryDir dir;
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/report.pdf"));
    const QString error = SaveReportPdf(sampleReport(1), missingFolder);
    // The error names the path in the platform's separators, and no file may be left behind at
    // that path.
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(missingFolder))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(missingFolder));

    // a folder standing where the file should go
    const QString folder = dir.filePath(QStringLiteral("taken.pdf"));
    QDir().mkpath(folder);
    EXPECT_FALSE(SaveReportPdf(sampleReport(1), folder).isEmpty());
    // An empty path must fail as well.
    EXPECT_FALSE(SaveReportPdf(sampleReport(1), QString()).isEmpty());
}

// The printer takes the same path; a PDF-format printer lets the test read what it printed.
TEST_F(PdfTextTest, ThePrinterPrintsOnlyTheRequestedPages)
{
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // With 90 rows the report has two pages. Bounds of 1 to 1 are expected to print only the page
    // footed "Page 2", so they count pages from zero.
    const PrintResult result = printReport(sampleReport(90), printer, 1, 1);
    ASSERT_TRUE(result.printed) << result.message.toStdString();
    const QStringList pages = pdfText(path).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page 2")));

    QPrinter other(QPrinter::HighResolution);
    other.setOutputFormat(QPrinter::PdfFormat);
    other.setOutputFileName(dir.filePath(QStringLiteral("none.pdf")));
    // A one-page report has no page 5, so nothing is printed and printed stays false.
    EXPECT_FALSE(printReport(sampleReport(1), other, 5, 5).printed);
}
