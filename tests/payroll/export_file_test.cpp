/*
 * Tests the pure export helpers against the payroll settings. They cover which file and delimiter
 * a run writes for each format, how a bare payroll file name gets its extension, how a folder and
 * a name are joined, and how a deduction line and its fields are written. Most tests walk a table
 * of cases and build a fresh PayrollSettings for each row, so no value carries over from one row
 * to the next.
 */
#include "payroll/export_file.h"
#include "payroll/payroll_settings.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace zol;

TEST(ExportTarget, FileAndDelimiterByTheSettings)
{
    // Each row sets the five settings that choose the target, and an empty expectedFile means a
    // null path and an empty delimiter are expected. In these rows code 1 pairs with a comma, code
    // 2 with a tab, and code 0 or the unlisted 7 with a bar. The non-summarized Kronos and KC rows
    // expect Deductions.csv with a comma even when createExport is off.
    struct Case {
        const char* format;
        bool summarize;
        bool create;
        const char* file;
        const char* delimiter;
        const char* expectedFile; // "" none
        const char* expectedDelimiter;
    } cases[] = {
        {"Kronos", false, false, "", "0", "Deductions.csv", ","},
        {"Kronos", false, true, "pay", "0", "Deductions.csv", ","},
        {"KC", false, true, "", "2", "Deductions.csv", ","},
        {"KC", true, true, "pay.txt", "2", "Deductions.csv", "\t"},
        {"KC", true, false, "pay.txt", "2", "", ""},
        {"Kronos", true, true, "pay.txt", "0", "pay.txt", "|"},
        {"CRS", true, true, "crs.csv", "1", "crs.csv", ","},
        {"CRS", false, true, "crs.txt", "2", "crs.txt", "\t"},
        {"CRS", false, false, "crs.txt", "2", "", ""},
        {"CRS", true, true, "", "2", "Deductions.csv", ","},
        {"", false, true, "x.txt", "7", "x.txt", "|"},
    };
    for (const auto& c : cases) {
        PayrollSettings s;
        s.format = QString::fromLatin1(c.format);
        s.summarizeEmployee = c.summarize;
        s.createExport = c.create;
        s.payrollFile = QString::fromLatin1(c.file);
        s.fileDelimiter = QString::fromLatin1(c.delimiter);
        s.exportPath = QStringLiteral("exp");
        const ExportTarget target = chooseExportTarget(s);
        // The expected path is joined with the platform separator, so exportPath exp with file
        // pay.txt becomes exp/pay.txt where the separator is a slash.
        const QString expected = *c.expectedFile
            ? QStringLiteral("exp") + QDir::separator() + QString::fromLatin1(c.expectedFile)
            : QString();
        EXPECT_EQ(target.path, expected) << c.format << " " << c.summarize << c.create << " " << c.file;
        EXPECT_EQ(target.delimiter, QString::fromLatin1(c.expectedDelimiter)) << c.format << " " << c.file;
    }
}

TEST(ExportTarget, AFileNameWithoutExtensionGetsTheDelimitersOne)
{
    // Code 1 adds .csv and codes 0 or 2 add .txt, but only with createExport on and a non-empty
    // name that has no extension; settlePayrollFileName changes the settings in place.
    struct Case {
        const char* file;
        const char* delimiter;
        bool create;
        const char* settled;
    } cases[] = {{"pay", "1", true, "pay.csv"}, {"pay", "0", true, "pay.txt"}, {"pay", "2", true, "pay.txt"},
                 {"pay.dat", "1", true, "pay.dat"}, {"pay", "1", false, "pay"}, {"", "1", true, ""}};
    for (const auto& c : cases) {
        PayrollSettings s;
        s.payrollFile = QString::fromLatin1(c.file);
        s.fileDelimiter = QString::fromLatin1(c.delimiter);
        s.createExport = c.create;
        settlePayrollFileName(s);
        EXPECT_EQ(s.payrollFile, QString::fromLatin1(c.settled)) << c.file;
    }
}

// The suite writes "\Ded.txt" for a file in the export folder; on a system whose separator
// is "/" that was a file named "\Ded.txt" beside the folder's other files.
TEST(ExportTarget, ANameThatBeginsWithASeparatorJoinsWithoutASecondOne)
{
    const struct {
        const char* folder;
        const char* name;
        const char* path;
    } cases[] = {
        {"/srv/pay", "Ded.txt", "/srv/pay/Ded.txt"},
        {"/srv/pay", "\\Ded.txt", "/srv/pay/Ded.txt"},
        {"/srv/pay", "/Ded.txt", "/srv/pay/Ded.txt"},
        {"/srv/pay/", "Ded.txt", "/srv/pay/Ded.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A leading backslash or slash on the name and a trailing slash on the folder are each
        // dropped, so exactly one separator joins them.
        EXPECT_EQ(exportFilePath(QString::fromLatin1(c.folder), QString::fromLatin1(c.name)),
                  QString::fromLatin1(c.path));
    }
    // The run writes the file the report specifications window looked for.
    PayrollSettings settings;
    settings.format = QStringLiteral("CRS");
    settings.createExport = true;
    settings.summarizeEmployee = true;
    settings.exportPath = QStringLiteral("/srv/pay");
    settings.payrollFile = QStringLiteral("\\Ded.txt");
    // chooseExportTarget must use the same join, so the settings-named file lands inside the
    // folder.
    EXPECT_EQ(chooseExportTarget(settings).path, QStringLiteral("/srv/pay/Ded.txt"));
}

TEST(ExportLines, KronosLineIsNumberDateTimeAmount)
{
    Deduction d;
    d.employeeNumber = QStringLiteral("123456789");
    d.dateText = QStringLiteral("03/14/2026");
    d.time = 1305;
    d.amount = Currency::fromCents(-1250);
    // Time 1305 is written as 13:05 after the date, and -1250 cents as -12.50.
    EXPECT_EQ(detailedExportLine(d, QStringLiteral(",")), QStringLiteral("123456789,03/14/2026 13:05,-12.50"));
    d.time = 0;
    d.amount = Currency::fromCents(5);
    // A time of zero leaves the date and its trailing space with no time, and 5 cents is written
    // with a leading zero as 0.05.
    EXPECT_EQ(detailedExportLine(d, QStringLiteral(",")), QStringLiteral("123456789,03/14/2026 ,0.05"));
}

TEST(ExportLines, FieldsHoldingTheDelimiterOrAQuoteAreQuoted)
{
    // A field is quoted only when it holds the delimiter or a quote. Under a bar the comma splits
    // nothing, and under a tab the embedded quote is doubled and the whole field quoted.
    EXPECT_EQ(joinExportFields({"1001", "Doe, John ", ".50"}, QStringLiteral(",")),
              QStringLiteral("1001,\"Doe, John \",.50"));
    EXPECT_EQ(joinExportFields({"1001", "Doe, John ", ".50"}, QStringLiteral("|")),
              QStringLiteral("1001|Doe, John |.50"));
    EXPECT_EQ(joinExportFields({"1001", "O\"Neil, Pat ", "3.00"}, QStringLiteral("\t")),
              QStringLiteral("1001\t\"O\"\"Neil, Pat \"\t3.00"));
}
