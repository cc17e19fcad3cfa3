/*
 * Tests ReadReportSpecFile and WriteReportSpecFile, which save a ReportSpec as one tagged line in
 * the program folder and load it back into ProgramState. They also test the text helpers
 * PageHeaderText and TitleBlockRows. The fixture builds a ProgramState on scripted dialogs and
 * settings kept under a temporary root, and creates the program folder there. Reading takes only
 * the first line, keeps dates the caller has already set, fills the company from the state and
 * defaults the end date to the day before the given date. Writing uses a fixed tag order with a
 * CRLF ending, and falls back to another folder when the program folder cannot be written.
 */
#include "platform/paths.h"
#include "platform/scripted_dialogs.h"
#include "reports/report_spec.h"
#include "reports/report_spec_file.h"
#include "shell/program_state.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zol;

namespace {

const QString kFile = QStringLiteral("PayRollExport.RSF");
// A fixed "today", so that the default end date, yesterday, is always 03/09/2026 or 09/03/2026.
const QDate kToday(2026, 3, 10);

struct ReportSpecFileTest : ::testing::Test {
    QTemporaryDir root;
    ScriptedDialogs dialogs;
    UserSettings store{root.filePath(QStringLiteral("config"))};
    ProgramState state{dialogs, store};

    void SetUp() override
    {
        // Each test gets a program folder that exists inside the temporary root.
        state.programFolder = root.filePath(QStringLiteral("program"));
        QDir().mkpath(state.programFolder);
        state.companyName = QStringLiteral("ACME Stores");
    }
    QString filePath() const { return state.programFolder + QLatin1Char('/') + kFile; }
    void writeFile(const QByteArray& bytes)
    {
        QFile f(filePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The bytes are written exactly as given, with no line ending added.
        f.write(bytes);
    }
    QByteArray fileBytes() const
    {
        QFile f(filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(ReportSpecFileTest, WithoutAFileNothingChanges)
{
    state.reportSpec.Title = QStringLiteral("kept");
    state.reportSpec.EndDate = QString();
    // Without a file, reading returns false and leaves the spec unchanged. The company is not
    // filled in either.
    EXPECT_FALSE(ReadReportSpecFile(state, kFile, false, kToday));
    EXPECT_EQ(state.reportSpec.Title, QStringLiteral("kept"));
    EXPECT_TRUE(state.reportSpec.EndDate.isEmpty());
    EXPECT_TRUE(state.reportSpec.Company.isEmpty());

    // the first accepted run then creates it, with an empty [ID]
    ASSERT_TRUE(WriteReportSpecFile(state, kFile));
    // Writing creates the file with every tag in order, even when its value is empty.
    EXPECT_TRUE(fileBytes().startsWith("[ID][COMPANY][TITLE]kept[SUBTITLE]"));
}

TEST_F(ReportSpecFileTest, ReadsATitleAndStartOnlyLine)
{
    // Only the first line is read, so "[ID]ignored" on the second line never reaches Id. The
    // blanks after "Deductions" are dropped.
    writeFile("[TITLE]Deductions   [START]03/01/2026\r\nsecond line [ID]ignored\r\n");
    ASSERT_TRUE(ReadReportSpecFile(state, kFile, false, kToday));
    const ReportSpec& s = state.reportSpec;
    EXPECT_EQ(s.Title, QStringLiteral("Deductions"));
    EXPECT_EQ(s.StartDate, QStringLiteral("03/01/2026"));
    EXPECT_EQ(s.EndDate, QStringLiteral("03/09/2026"));   // yesterday
    EXPECT_EQ(s.Company, QStringLiteral("ACME Stores"));   // never from the file
    EXPECT_EQ(s.DateCount, 0);
    EXPECT_FALSE(s.Priors);
    for (const QString& field : {s.Id, s.Subtitle, s.Spec3Label, s.Spec3, s.Spec4Label, s.Spec4, s.Reg, s.FileName})
        EXPECT_TRUE(field.isEmpty()) << field.toStdString();
}

TEST_F(ReportSpecFileTest, KeepsDatesTheCallerSetAndIgnoresTheFilesEndAndCompany)
{
    // The file's START is ignored because the caller has already set a start date. END and COMPANY
    // are never taken, while DATES and PRIORS are.
    writeFile("[ID]7[COMPANY]Old Name[START]01/01/2020[END]12/31/2030[DATES]2[PRIORS]Y\r\n");
    state.reportSpec.StartDate = QStringLiteral("02/15/2026");
    ASSERT_TRUE(ReadReportSpecFile(state, kFile, false, kToday));
    EXPECT_EQ(state.reportSpec.StartDate, QStringLiteral("02/15/2026"));
    EXPECT_EQ(state.reportSpec.EndDate, QStringLiteral("03/09/2026"));
    EXPECT_EQ(state.reportSpec.Company, QStringLiteral("ACME Stores"));
    EXPECT_EQ(state.reportSpec.DateCount, 2);
    EXPECT_TRUE(state.reportSpec.Priors);

    // an end date already set stays too; a blank start date is unset and, with none in
    // the file, becomes yesterday in the company's date order
    writeFile("[TITLE]x\r\n");
    state.reportSpec.StartDate = QStringLiteral("    ");
    state.reportSpec.EndDate = QStringLiteral("03/05/2026");
    // The third argument asks for day-first dates, so yesterday, 9 March, is written "09/03/2026".
    // A start made of blanks counts as unset.
    ASSERT_TRUE(ReadReportSpecFile(state, kFile, true, kToday));
    EXPECT_EQ(state.reportSpec.StartDate, QStringLiteral("09/03/2026"));
    EXPECT_EQ(state.reportSpec.EndDate, QStringLiteral("03/05/2026"));
}

TEST_F(ReportSpecFileTest, ValuesKeepLeadingBlanksAndLoseTrailingOnes)
{
    // A value keeps its leading blanks and loses its trailing ones, so a value of blanks only
    // becomes empty. DATES takes the leading digits, so "12abc" gives 12.
    writeFile("[SUBTITLE]  All stores  [REG]  [SPEC3] x[DATES]12abc[PRIORS]y");
    ASSERT_TRUE(ReadReportSpecFile(state, kFile, false, kToday));
    EXPECT_EQ(state.reportSpec.Subtitle, QStringLiteral("  All stores"));
    EXPECT_EQ(state.reportSpec.Reg, QString());
    EXPECT_EQ(state.reportSpec.Spec3, QStringLiteral(" x"));
    EXPECT_EQ(state.reportSpec.DateCount, 12);
    EXPECT_FALSE(state.reportSpec.Priors);   // only an exact "Y"
}

TEST_F(ReportSpecFileTest, DateCountThatIsNoSmallNumberIsZero)
{
    // A number too large, a leading non-digit or an empty value all give 0. Presetting 5 shows
    // that the old count is overwritten, not kept.
    for (const char* line : {"[DATES]99999", "[DATES]x2", "[DATES]"}) {
        writeFile(line);
        state.reportSpec.DateCount = 5;
        ASSERT_TRUE(ReadReportSpecFile(state, kFile, false, kToday));
        EXPECT_EQ(state.reportSpec.DateCount, 0) << line;
    }
}

TEST_F(ReportSpecFileTest, WritesOneTaggedCrLfLineThatReadsBack)
{
    ReportSpec& s = state.reportSpec;
    s.Id = QStringLiteral("12");
    s.Company = QStringLiteral("Caf\u00E9 Corp");
    s.Title = QStringLiteral("Payroll Deductions");
    s.Subtitle = QStringLiteral(" Detail");
    s.StartDate = QStringLiteral("03/01/2026");
    s.EndDate = QStringLiteral("3/9/2026");
    s.DateCount = 2;
    s.Spec3Label = QStringLiteral("Store");
    s.Spec3 = QStringLiteral("001");
    s.Spec4Label = QStringLiteral("Register");
    s.Spec4 = QStringLiteral("All");
    s.Priors = true;
    s.Reg = QStringLiteral("R1");
    s.FileName = QStringLiteral("Deductions.csv");
    ASSERT_TRUE(WriteReportSpecFile(state, kFile));
    // The company's é is written as the single byte 0xE9, so the file is Latin-1. The tags always
    // follow this order and the line ends in CRLF.
    EXPECT_EQ(fileBytes(), QByteArray("[ID]12[COMPANY]Caf\xE9 Corp[TITLE]Payroll Deductions[SUBTITLE] Detail"
                                      "[START]03/01/2026[END]3/9/2026[DATES]2[SPEC3LABEL]Store[SPEC3]001"
                                      "[SPEC4LABEL]Register[SPEC4]All[PRIORS]Y[REG]R1[FILENAME]Deductions.csv\r\n"));
    // Writing also fills in year-month-day keys. A date without leading zeros, such as "3/9/2026",
    // still gives 20260309.
    EXPECT_EQ(s.StartKey, QStringLiteral("20260301"));
    EXPECT_EQ(s.EndKey, QStringLiteral("20260309"));

    // everything comes back except what reading never takes from the file
    ReportSpec expected = s;
    expected.Company = state.companyName;
    expected.EndDate = QStringLiteral("03/09/2026");
    // s refers to state.reportSpec, so this clears the state's spec before reading it back.
    s = ReportSpec{};
    ASSERT_TRUE(ReadReportSpecFile(state, kFile, false, kToday));
    // Comparing the formatted lines checks every field at once.
    EXPECT_EQ(ReportSpecLine(s), ReportSpecLine(expected));
}

TEST_F(ReportSpecFileTest, KeysFollowTheDateOrderAndStayEmptyForNoDate)
{
    state.reportSpec.StartDate = QStringLiteral("01/02/2026");
    state.reportSpec.EndDate = QStringLiteral("not a date");
    // With day-first order, "01/02/2026" is 1 February, so the key is 20260201. An end date that
    // cannot be parsed leaves its key empty.
    ASSERT_TRUE(WriteReportSpecFile(state, kFile, true));
    EXPECT_EQ(state.reportSpec.StartKey, QStringLiteral("20260201"));
    EXPECT_EQ(state.reportSpec.EndKey, QString());
}

// A "[" would cut the value short and a line break would hide the later fields.
TEST_F(ReportSpecFileTest, BracketsAndLineBreaksInValuesCannotCorruptTheLine)
{
    state.reportSpec.Title = QStringLiteral("Sales [TITLE]x");
    state.reportSpec.Subtitle = QStringLiteral("two\r\nlines");
    state.reportSpec.Reg = QStringLiteral("R2");
    ASSERT_TRUE(WriteReportSpecFile(state, kFile));
    state.reportSpec = ReportSpec{};
    ASSERT_TRUE(ReadReportSpecFile(state, kFile, false, kToday));
    // "[" becomes "(", and CR and LF each become a space, giving two spaces. The field after them
    // still reads back.
    EXPECT_EQ(state.reportSpec.Title, QStringLiteral("Sales (TITLE]x"));
    EXPECT_EQ(state.reportSpec.Subtitle, QStringLiteral("two  lines"));
    EXPECT_EQ(state.reportSpec.Reg, QStringLiteral("R2"));
}

TEST_F(ReportSpecFileTest, AProgramFolderThatCannotBeWrittenFallsBackToTheUserFolder)
{
    // a program folder that is gone cannot be written, whoever runs the test
    state.programFolder = root.filePath(QStringLiteral("gone"));
    state.reportSpec.Title = QStringLiteral("Elsewhere");
    QString error;
    ASSERT_TRUE(WriteReportSpecFile(state, kFile, false, &error)) << error.toStdString();
    // The test expects the file in the folder that writableProgramFolder returns for the missing
    // folder, and reading finds it there too.
    const QString fallback = writableProgramFolder(state.programFolder) + QLatin1Char('/') + kFile;
    EXPECT_TRUE(QFile::exists(fallback));
    state.reportSpec = ReportSpec{};
    EXPECT_TRUE(ReadReportSpecFile(state, kFile, false, kToday));
    EXPECT_EQ(state.reportSpec.Title, QStringLiteral("Elsewhere"));
    // Removed here so that later runs start without the fallback file.
    QFile::remove(fallback);
}

TEST_F(ReportSpecFileTest, WritingFailsWithAReasonWhenTheFileCannotBeReplaced)
{
    // a folder where the file should be cannot be replaced by a file
    QDir().mkpath(filePath());
    QString error;
    // A folder cannot be replaced by the file, so writing fails and the error text says why.
    EXPECT_FALSE(WriteReportSpecFile(state, kFile, false, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PageHeaderText, TitlePageNumberAndStamp)
{
    ReportSpec spec;
    spec.Title = QStringLiteral("Payroll Deductions");
    const QDateTime afternoon(QDate(2026, 3, 9), QTime(15, 5));
    // The title and page slot are followed by a month-first date and a 12-hour time without a
    // leading zero. For example, 15:05 becomes 3:05 PM.
    EXPECT_EQ(PageHeaderText(spec, false, afternoon), QStringLiteral("Payroll Deductions|Page %d|03/09/2026 3:05 PM"));
    // The day-first form is shown with midnight's hour, where 00:30 becomes 12:30 AM.
    EXPECT_EQ(PageHeaderText(spec, true, QDateTime(QDate(2026, 3, 9), QTime(0, 30))),
              QStringLiteral("Payroll Deductions|Page %d|09/03/2026 12:30 AM"));
}

TEST(TitleBlockRows, CompanyTitleSubtitleRangeAndTwoBlankRows)
{
    ReportSpec spec;
    spec.Company = QStringLiteral("ACME");
    spec.Title = QStringLiteral("Deductions");
    spec.StartDate = QStringLiteral(" 03/01/2026 ");
    spec.EndDate = QStringLiteral("03/09/2026");
    // Each row is centred across 10000 twips. The empty subtitle gives an empty cell, and the
    // dates are trimmed and joined with "to". The last two rows each hold a single space.
    EXPECT_EQ(TitleBlockRows(spec), (QStringList{"^10000;ACME", "^10000;Deductions", "^10000;",
                                                 "^10000;03/01/2026 to 03/09/2026", "^10000; ", "^10000; "}));
}
