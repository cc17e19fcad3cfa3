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
    ASSERT_TRUE(RunExportJob(state, [&printed](const ReportDocument&) { return printed = QStringLiteral("printed"); }));
    EXPECT_EQ(printed, QStringLiteral("printed"));

    const QStringList pdfs = QDir(dataFolder).entryList({QStringLiteral("Payroll Deductions *.pdf")});
    ASSERT_EQ(pdfs.size(), 1);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-layout"), QDir(dataFolder).filePath(pdfs.first()), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const char* expected : {"Demo Store", "Payroll Deductions", "12/01/2026 to 12/13/2026", "Employee#",
                                 "555001", "25.00", "Total Deductions", "Page 1"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
}

TEST(ReportPdfName, NeverReplacesAnEarlierReport)
{
    QTemporaryDir folder;
    const QString first = uniqueReportPdfPath(folder.path(), QStringLiteral("2026-12-13 010203"));
    QFile(first).open(QIODevice::WriteOnly);
    const QString second = uniqueReportPdfPath(folder.path(), QStringLiteral("2026-12-13 010203"));
    EXPECT_NE(first, second);
    EXPECT_TRUE(second.endsWith(QStringLiteral("Payroll Deductions 2026-12-13 010203 (2).pdf")));
}
