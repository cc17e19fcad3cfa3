/*
 * Tests the employee import, which reads a file of employee lines (number, quoted "last, first"
 * name, limit) into the Names table. The fixture seeds accounts, writes or copies the import file,
 * runs ImportEmployees, and reads back either the columns the import writes or every column. A
 * table of data-only cases checks the resulting rows, the success flag and the boxes the dialogs
 * recorded. Further tests check repeated imports, the unattended job's failures, how skipped lines
 * are listed and counted, and, on both SQLite and PostgreSQL, how an account whose code is the
 * same person's number is taken over.
 */
#include "payroll/employee_import.h"
#include "payroll/import_job.h"
#include "support/fixture_files.h"
#include "support/store_fixture.h"

#include <vector>

using namespace zol;
using namespace zol::testing;

namespace {

// One account to seed before an import. The limit is in cents, and the delete flag is empty unless
// it is given.
struct Account {
    const char* arCode;
    const char* business;
    const char* last;
    const char* first;
    const char* mail;
    std::int64_t limitCents;
    const char* deleteFlag = "";
};

struct EmployeeImportTest : StoreFixture {
    void SetUp() override { makeStore(); }

    // Every seeded account gets its code, business number, names, MAIL kind, limit and delete
    // flag. An ASSERT failure leaves only this helper, so the test goes on and then fails on its
    // own checks.
    void seed(const std::vector<Account>& accounts)
    {
        for (const Account& a : accounts) {
            AccountSeed account;
            // The names are read as UTF-8 so that seeds such as "Müller" keep their letters.
            account.arCode = QString::fromUtf8(a.arCode);
            account.business = QString::fromUtf8(a.business);
            account.lastName = QString::fromUtf8(a.last);
            account.firstName = QString::fromUtf8(a.first);
            account.mail = QString::fromLatin1(a.mail);
            account.limit = Currency::fromCents(a.limitCents);
            account.deleteFlag = QString::fromLatin1(a.deleteFlag);
            ASSERT_TRUE(AddAccount(db(), account)) << db().lastError().text.toStdString();
        }
    }

    // The import always reads the same file name in the fixture's directory, so a second run can
    // reuse importFile().
    QString importFile() const { return file(QStringLiteral("qcemps.csv")); }

    // A failed write is only recorded, not fatal, so the import still runs and its result is
    // returned.
    ImportSummary importBytes(const QByteArray& bytes)
    {
        EXPECT_TRUE(zoltest::writeBytes(importFile(), bytes));
        return ImportEmployees(state, importFile());
    }

    // Copies a file from the import fixtures over the import file, for content that is hard to
    // write inline.
    ImportSummary importFixture(const char* name)
    {
        EXPECT_TRUE(zoltest::copyFixture(QStringLiteral("import/") + QLatin1String(name), importFile()));
        return ImportEmployees(state, importFile());
    }

    // The fields the import writes, one account a line, in NameID order.
    QStringList accounts()
    {
        // The limit is printed with two decimals, so 25000 cents compares as "250.00".
        return rows(QStringLiteral("SELECT NameID, ARCode, BUSINESS, LASTNAME, FIRSTNAME, MAIL, printf('%.2f', \"LIMIT\"), "
                                   "DELETEFLAG FROM Names ORDER BY NameID"));
    }
    // Every column of every account.
    QStringList wholeTable() { return rows(QStringLiteral("SELECT * FROM Names ORDER BY NameID")); }
};

// Cases that differ only in data: the accounts before, the file, the accounts after, and
// the lines skipped, shown together in one box ("Import Completed" with the counts follows
// for a successful import).
struct ImportCase {
    const char* name;
    std::vector<Account> before;
    // The bytes are used only when fixture is null.
    QByteArray file;         // the file's bytes, or
    const char* fixture;     // a file of tests/fixtures/import
    // Whether the import should succeed. On failure the table must be left exactly as seeded, and
    // after is ignored.
    bool ok;
    QStringList after;
    // The lines expected in the one box of skipped lines, before the completion box. If the list
    // is empty, no such box is shown.
    QStringList shown;
};

// Makes test output show only the case's name instead of its bytes and accounts.
void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }

struct ImportCaseTest : EmployeeImportTest, ::testing::WithParamInterface<ImportCase> {};

TEST_P(ImportCaseTest, LeavesTheNamesTableAsWorkedOutByHand)
{
    const ImportCase& c = GetParam();
    seed(c.before);
    const QStringList before = accounts();
    // A non-null fixture name picks the fixture file; otherwise the inline bytes are written.
    const ImportSummary summary = c.fixture ? importFixture(c.fixture) : importBytes(c.file);

    EXPECT_EQ(summary.ok, c.ok) << summary.error.toStdString();
    EXPECT_EQ(summary.error.isEmpty(), c.ok) << summary.error.toStdString();
    // A failed import is checked against the rows read just before it, so it must change nothing.
    EXPECT_EQ(accounts(), c.ok ? c.after : before);
    QStringList shown = dialogs.texts();
    if (c.ok) {
        ASSERT_FALSE(shown.isEmpty());
        // On success the completion box is the last one shown. It is removed here, so only the box
        // of skipped lines is left to compare.
        EXPECT_TRUE(shown.takeLast().startsWith(QStringLiteral("Import Completed\n\nemployee lines read: ")));
    }
    // All skipped lines are expected in one box, joined by newlines.
    EXPECT_EQ(shown, c.shown.isEmpty() ? QStringList() : QStringList{c.shown.join(u'\n')});
    // The busy indicator must have been used at least once and ended as often as it was started.
    EXPECT_EQ(dialogs.busyDepth(), 0);
    EXPECT_GT(dialogs.busyCalls(), 0);
}

// Each after row reads NameID|ARCode|BUSINESS|LASTNAME|FIRSTNAME|MAIL|LIMIT|DELETEFLAG. A new
// employee gets his number as code and business ("1|1001|1001|Doe|John|E|250.00|"). A leaver is
// marked D with limit 0.00 unless his number sorts after the last one in the file (E03 keeps
// 500.00). When a code is held by a different person, the new account takes the last name as its
// code.
const ImportCase kCases[] = {
    {"UsualLineWithQuotedName", {}, "1001,\"Doe, John\",250\r\n", nullptr, true,
     {"1|1001|1001|Doe|John|E|250.00|"}, {}},
    {"FiveFieldLayoutCarriesTheLimit", {},
     "2001,\"Roe, Ann, Marie\",,\r\n"   // nothing to carry yet: 0
     "2002,\"Lee, Kim\",75\r\n"
     "2003,\"Roe, Ann, Marie\",,\r\n"   // carries 75
     "2004,\"Ray, Ted, Jr\",5\r\n",
     nullptr, true,
     {"1|2001|2001|Roe|Ann, Marie|E|0.00|", "2|2002|2002|Lee|Kim|E|75.00|", "3|2003|2003|Roe|Ann, Marie|E|75.00|",
      "4|2004|2004|Ray|Ted, Jr|E|5.00|"},
     {}},
    {"TrailingComma", {}, "1001,\"Doe, John\",250,\r\n", nullptr, true, {"1|1001|1001|Doe|John|E|250.00|"}, {}},
    {"BlankLines", {}, "\r\n   \r\n1001,\"Doe, John\",250\r\n\r\n\t\r\n1002,\"Roe, Ann\",300\r\n\r\n", nullptr, true,
     {"1|1001|1001|Doe|John|E|250.00|", "2|1002|1002|Roe|Ann|E|300.00|"}, {}},
    {"EmployeeNumberLongerThanTheAccountCode", {}, "12345678901234567890,\"Long, Lee\",100\r\n", nullptr, true,
     {"1|678901234567890|12345678901234567890|Long|Lee|E|100.00|"}, {}},
    {"NamesLongerThanTheirFields", {}, "1001,\"Abcdefghijklmnopq, Rstuvwxyzabcdefgh\",1\r\n", nullptr, true,
     {"1|1001|1001|Abcdefghijklmno|Rstuvwxyzabcdef|E|1.00|"}, {}},
    {"RestoredLeaver", {{"E01", "1001", "Doe", "John", "E ", 0, "D"}}, "1001,\"Doe, John\",250\r\n", nullptr, true,
     {"1|E01|1001|Doe|John|E|250.00|"}, {}},
    {"LeaversBeforeAndAfterTheLastImportedNumber",
     {{"E01", "1001", "Ant", "Adam", "E ", 50000},
      {"E02", "1002", "Bee", "Bob", "E ", 50000},
      {"E03", "1003", "Cat", "Cy", "E ", 50000},
      {"E00", "0999", "Old", "Otto", "E ", 7500, "D"}},  // marked before: left as it is
     "1002,\"Bee, Bob\",600\r\n", nullptr, true,
     {"1|E01|1001|Ant|Adam|E|0.00|D", "2|E02|1002|Bee|Bob|E|600.00|", "3|E03|1003|Cat|Cy|E|500.00|D",
      "4|E00|0999|Old|Otto|E|75.00|D"},
     {}},
    {"OtherKindsOfAccountUntouched",
     {{"C9", "1001", "Shop", "Sam", "  ", 90000},    // a customer whose BUSINESS is an employee number
      {"V1", "7777", "Vendor", "Val", "V ", 10000},  // not in the file, not an employee
      {"D1", "0001", "Dee", "Dan", "D ", 100}},
     "1001,\"Doe, John\",250\r\n", nullptr, true,
     {"1|C9|1001|Shop|Sam||900.00|", "2|V1|7777|Vendor|Val|V|100.00|", "3|D1|0001|Dee|Dan|D|1.00|",
      "4|1001|1001|Doe|John|E|250.00|"},
     {}},
    {"EmployeeSharingItsNumberWithCustomers",
     // Written out of code order, so neither the row order nor the code order alone finds it.
     {{"Z9", "1001", "Shop", "Zed", "  ", 0}, {"E01", "1001", "Doe", "J", "E ", 100}, {"A9", "1001", "Shop", "Sam", "  ", 0}},
     "1001,\"Doe, John\",250\r\n", nullptr, true,
     {"1|Z9|1001|Shop|Zed||0.00|", "2|E01|1001|Doe|John|E|250.00|", "3|A9|1001|Shop|Sam||0.00|"}, {}},
    {"SamePersonTakesTheAccountWithItsNumberAsCode",
     {{"1001", "", "Doe", "John", "E ", 100, "D"},
      {"1002", "", "Abcdefghijklmno", "Rstuvwxyzabcdef", "E ", 0}},  // names cut to their fields
     "1001,\"Doe, John\",250\r\n1002,\"Abcdefghijklmnopq, Rstuvwxyzabcdefgh\",10\r\n", nullptr, true,
     {"1|1001|1001|Doe|John|E|250.00|", "2|1002|1002|Abcdefghijklmno|Rstuvwxyzabcdef|E|10.00|"}, {}},
    {"DifferentPersonGetsAnAccountUnderTheLastName",
     {{"1001", "", "Shopper", "Sam", "  ", 0},
      {"1002", "", "Smith", "Jane", "E ", 10000},  // an employee without a number: a leaver
      {"1003", "", "Lee", "Kim", "  ", 0}},        // same names: the same person's customer account
     "1001,\"Doe, John\",250\r\n1002,\"Roe, Ann\",300\r\n1003,\"Lee, Kim\",50\r\n", nullptr, true,
     {"1|1001||Shopper|Sam||0.00|", "2|1002||Smith|Jane|E|0.00|D", "3|1003|1003|Lee|Kim|E|50.00|",
      "4|Doe|1001|Doe|John|E|250.00|", "5|Roe|1002|Roe|Ann|E|300.00|"},
     {}},
    // The employee's customer account, under his number as code, became a second account.
    {"SamePersonsCustomerAccountBecomesHisEmployeeAccount",
     {{"1007", "", "Same", "Sam", "  ", 500, "D"}},
     "1007,\"Same, Sam\",40\r\n", nullptr, true, {"1|1007|1007|Same|Sam|E|40.00|"}, {}},
    // A known employee whose line cannot be read was marked as a leaver.
    {"UnreadableLineOfAnEmployeeInTheFileMarksNoLeaver",
     {{"E01", "1001", "Doe", "John", "E ", 10000}, {"E02", "1002", "Roe", "Ann", "E ", 100},
      {"E03", "1003", "Lee", "Kim", "E ", 100}},
     "1001,\"Doe, John\",N/A\r\n1002,\"Roe, Ann\",300\r\n1003,Lee\r\n", nullptr, true,
     {"1|E01|1001|Doe|John|E|100.00|", "2|E02|1002|Roe|Ann|E|300.00|", "3|E03|1003|Lee|Kim|E|1.00|"},
     {"unable to insert record 1001", "unable to insert record 1003"}},
    // A transfer cut off inside a line marked the employee of that line and all after him.
    {"FileCutOffInTheMiddleOfALineChangesNothing",
     {{"E01", "1001", "Doe", "John", "E ", 100}, {"E02", "1002", "Roe", "Ann", "E ", 100},
      {"E03", "1003", "Lee", "Kim", "E ", 100}},
     "1001,\"Doe, John\",250\r\n1002,\"Roe", nullptr, false, {}, {}},
    {"UnreadableLastLineWithItsLineEndIsOnlySkipped",
     {{"E01", "1001", "Doe", "John", "E ", 100}, {"E02", "1002", "Roe", "Ann", "E ", 100}},
     "1001,\"Doe, John\",250\r\n1002,\"Roe\r\n", nullptr, true,
     {"1|E01|1001|Doe|John|E|250.00|", "2|E02|1002|Roe|Ann|E|1.00|"}, {"unable to insert record 1002"}},
    {"NoCodeLeftForTheAccount",
     {{"1001", "", "Shopper", "Sam", "  ", 0}, {"Doe", "", "Doe", "Jim", "  ", 0}, {"1002", "", "Ray", "Ann", "  ", 0}},
     "1001,\"Doe, John\",250\r\n1002,,Ann,5\r\n", nullptr, false, {},
     {"unable to insert record 1001", "unable to insert record 1002"}},
    {"EmptyFile", {{"E01", "1001", "Doe", "John", "E ", 100}}, "", nullptr, false, {}, {}},
    {"OnlyBlankLines", {{"E01", "1001", "Doe", "John", "E ", 100}}, "\r\n  \r\n\r\n", nullptr, false, {}, {}},
    {"OnlyUnreadableLines", {{"E01", "1001", "Doe", "John", "E ", 100}}, {}, "qcemps-unreadable.csv", false, {},
     {"unable to insert record Employee", "unable to insert record 1001", "unable to insert record 1002"}},
    {"UnreadableLinesSkipped", {},
     "1001,\"Doe, John\",250\r\n1002,Roe\r\n1003,\"Lee, Kim\",many\r\n1004,Poe,Ed,\r\n1005,\"Ray, Ted\",9\r\n", nullptr, true,
     {"1|1001|1001|Doe|John|E|250.00|", "2|1005|1005|Ray|Ted|E|9.00|"},
     {"unable to insert record 1002", "unable to insert record 1003", "unable to insert record 1004"}},
    {"Utf8ByteOrderMark", {}, {}, "qcemps-utf8-bom.csv", true,
     {"1|2001|2001|Dvořák|Zdeněk|E|80.00|", "2|2002|2002|Łukasz|Anna|E|90.00|"}, {}},
    {"Utf8WithoutByteOrderMark", {}, "2001,\"Dvo\xc5\x99\xc3\xa1k, Zden\xc4\x9b\x6b\",80\n", nullptr, true,
     {"1|2001|2001|Dvořák|Zdeněk|E|80.00|"}, {}},
    {"Windows1252", {}, "1005,\"M\xfcller, J\xfcrgen\",125.50\r\n", nullptr, true,
     {"1|1005|1005|Müller|Jürgen|E|125.50|"}, {}},
    {"CrLfAndLfLineEnds", {}, "1001,\"Doe, John\",250\n1002,\"Roe, Ann\",300\r\n1003,\"Lee, Kim\",5", nullptr, true,
     {"1|1001|1001|Doe|John|E|250.00|", "2|1002|1002|Roe|Ann|E|300.00|", "3|1003|1003|Lee|Kim|E|5.00|"}, {}},
    {"Apostrophes", {{"E01", "1004", "O'Hara", "Sean", "E ", 100}},
     "1003,\"O'Brien, Se'an\",40\r\n1004,\"O'Hara, Sean\",2\r\n", nullptr, true,
     {"1|E01|1004|O'Hara|Sean|E|2.00|", "2|1003|1003|O'Brien|Se'an|E|40.00|"}, {}},
    {"DuplicateEmployeeNumbers", {}, "1001,\"Doe, John\",250\r\n1001,\"Doe, Johnny\",300\r\n", nullptr, true,
     {"1|1001|1001|Doe|Johnny|E|300.00|"}, {}},
};

// Each case's name field becomes the test's name.
INSTANTIATE_TEST_SUITE_P(Cases, ImportCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

// The file the payroll system sends every night, onto a store that already has employees,
// leavers and customers: a second run changes nothing.
TEST_F(EmployeeImportTest, ASecondImportOfTheSameFileLeavesTheTableAsTheFirst)
{
    // Seeds a current employee, a leaver who returns (E03), two employees missing from the file, a
    // customer whose business is 1002, and an employee account coded 1005 with no number.
    seed({{"E01", "1001", "Doe", "Jon", "E ", 10000},
          {"E03", "1003", "O'Brien", "Sean", "E ", 0, "D"},
          {"E07", "0007", "Gone", "Gus", "E ", 20000},
          {"E09", "9009", "Late", "Lou", "E ", 30000},
          {"C1", "1002", "Shop", "Sam", "  ", 40000},
          {"1005", "", "Müller", "Jürgen", "E ", 0}});
    const ImportSummary first = importFixture("qcemps.csv");
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    // E07 sorts before the file's last number and is marked D with limit 0.00. E09 sorts after it,
    // so it is marked D but keeps 300.00. C1 is left alone.
    EXPECT_EQ(accounts(), (QStringList{"1|E01|1001|Doe|John|E|250.00|", "2|E03|1003|O'Brien|Sean|E|40.00|",
                                       "3|E07|0007|Gone|Gus|E|0.00|D", "4|E09|9009|Late|Lou|E|300.00|D",
                                       "5|C1|1002|Shop|Sam||400.00|", "6|1005|1005|Müller|Jürgen|E|125.50|",
                                       "7|1002|1002|Roe|Ann, Marie|E|300.00|", "8|1004|1004|Poe|Edgar, Allan|E|40.00|"}));
    // Five employee lines: two accounts added (1002, 1004) and three updated (E01, E03, 1005), one
    // of them restored from deleted; E07 and E09 are marked.
    EXPECT_EQ(first.linesRead, 5);
    EXPECT_EQ(first.added, 2);
    EXPECT_EQ(first.updated, 3);
    EXPECT_EQ(first.restored, 1);
    EXPECT_EQ(first.markedDeleted, 2);
    // Every column is captured, so the second run is compared on all of them, not only the
    // imported ones.
    const QStringList afterFirst = wholeTable();

    const ImportSummary second = ImportEmployees(state, importFile());
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    EXPECT_EQ(wholeTable(), afterFirst);
    EXPECT_EQ(second.added, 0);
    // On the second run all five lines update existing accounts, and nothing is restored or newly
    // marked.
    EXPECT_EQ(second.updated, 5);
    EXPECT_EQ(second.restored, 0);
    EXPECT_EQ(second.markedDeleted, 0);
}

TEST_F(EmployeeImportTest, ASecondImportOfAwkwardLinesLeavesTheTableAsTheFirst)
{
    // A 45-digit number, names longer than their fields, an apostrophe, and the same number twice
    // with a different first name.
    const QByteArray bytes = "123456789012345678901234567890123456789012345,\"Long, Number\",1\r\n"
                             "1001,\"Abcdefghijklmnopq, Rstuvwxyzabcdefgh\",2\r\n"
                             "1002,\"O'Neil, Ann\",3\r\n1002,\"O'Neil, Anne\",4\r\n";
    // Jane Smith holds code 1001 as an employee with no number, so she is a leaver and John's line
    // needs another code.
    seed({{"1001", "", "Smith", "Jane", "E ", 100}});
    ASSERT_TRUE(importBytes(bytes).ok);
    const QStringList afterFirst = wholeTable();
    // The business keeps the first 40 digits of the long number. John's account takes his last
    // name cut to 15 characters as its code. The later 1002 line wins (Anne, 4.00).
    EXPECT_EQ(accounts(),
              (QStringList{"1|1001||Smith|Jane|E|0.00|D",
                           "2|123456789012345|1234567890123456789012345678901234567890|Long|Number|E|1.00|",
                           "3|Abcdefghijklmno|1001|Abcdefghijklmno|Rstuvwxyzabcdef|E|2.00|",
                           "4|1002|1002|O'Neil|Anne|E|4.00|"}));
    ASSERT_TRUE(importBytes(bytes).ok);
    EXPECT_EQ(wholeTable(), afterFirst);
}

// The job is run in Import start mode, so no box asks a question. The cut-off line fails the job,
// and the limits stay at 1.00 (100 cents).
TEST_F(EmployeeImportTest, FileCutOffInTheMiddleOfALineFailsTheJobWithTheReason)
{
    seed({{"E01", "1001", "Doe", "John", "E ", 100}, {"E02", "1002", "Roe", "Ann", "E ", 100}});
    state.startMode = StartMode::Import;
    ASSERT_TRUE(zoltest::writeBytes(importFile(), "1001,\"Doe, John\",250\r\n1002,\"Roe"));
    EXPECT_FALSE(RunImportJob(state, importFile()));
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("cut short"))) << dialogs.lastText().toStdString();
    EXPECT_EQ(accounts(), (QStringList{"1|E01|1001|Doe|John|E|1.00|", "2|E02|1002|Roe|Ann|E|1.00|"}));
}

// The program's own export file, chosen by mistake, opened one box per line.
TEST_F(EmployeeImportTest, ManyUnreadableLinesAreListedInOneMessage)
{
    QByteArray bytes = "1001,\"Doe, John\",250\r\n";
    for (int n = 1; n <= 25; ++n)
        bytes += QByteArray::number(2000 + n) + ",12/01/2026,10:15,D\r\n";
    ASSERT_TRUE(importBytes(bytes).ok);
    ASSERT_EQ(dialogs.shown().size(), 2);
    const QStringList lines = dialogs.shown().first().text.split(u'\n');
    // The first 20 lines are listed one per line, then one line counts the other 5, which makes
    // 21.
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines.first(), QStringLiteral("unable to insert record 2001"));
    EXPECT_EQ(lines[19], QStringLiteral("unable to insert record 2020"));
    EXPECT_EQ(lines.last(), QStringLiteral("and 5 more lines that could not be read or written"));
}

TEST_F(EmployeeImportTest, UnreadableLinesAreCountedWithTheirReasons)
{
    const ImportSummary summary = importBytes("1001,\"Doe, John\",250\r\n1002,Roe\r\n1003,\"Lee, Kim\",many\r\n");
    ASSERT_TRUE(summary.ok);
    // Only readable employee lines count as read; the two skipped ones do not.
    EXPECT_EQ(summary.linesRead, 1);
    EXPECT_EQ(summary.added, 1);
    EXPECT_EQ(summary.skipped, 2);
    ASSERT_EQ(summary.skippedReasons.size(), 2);
    // Each reason starts with the line's number, and the reason for a bad limit quotes the limit's
    // text.
    EXPECT_TRUE(summary.skippedReasons[0].startsWith(QStringLiteral("1002: "))) << summary.skippedReasons[0].toStdString();
    EXPECT_TRUE(summary.skippedReasons[1].contains(QStringLiteral("many"))) << summary.skippedReasons[1].toStdString();
}

TEST_F(EmployeeImportTest, CompletionIsShownOnlyToSomeoneAtTheWindow)
{
    seed({{"E09", "9009", "Gone", "Gus", "E ", 100}, {"E01", "1001", "Doe", "Jon", "E ", 100, "D"}});
    importBytes("1001,\"Doe, John\",250\r\n1002,\"Roe, Ann\",300\r\n1003,Lee\r\n");
    // One box holds the skipped line and the second holds the counts, titled "Employee
    // Information".
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().last().text,
              QStringLiteral("Import Completed\n\nemployee lines read: 2\naccounts added: 1\n"
                             "accounts updated: 1 (restored from deleted: 1)\nleavers marked \"D\": 1\nlines skipped: 1"));
    EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Employee Information"));

    dialogs.clear();
    // In Import start mode only the box of skipped lines is shown, with no completion box.
    state.startMode = StartMode::Import;
    EXPECT_TRUE(ImportEmployees(state, importFile()).ok);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("unable to insert record 1003")});
}

TEST_F(EmployeeImportTest, AMissingFileChangesNothingAndSaysWhy)
{
    seed({{"E01", "1001", "Doe", "John", "E ", 100}});
    // A file that does not exist fails the import; the error names the file and no account
    // changes.
    const ImportSummary summary = ImportEmployees(state, file(QStringLiteral("gone.csv")));
    EXPECT_FALSE(summary.ok);
    EXPECT_TRUE(summary.error.contains(QStringLiteral("gone.csv"))) << summary.error.toStdString();
    EXPECT_EQ(accounts(), QStringList{"1|E01|1001|Doe|John|E|1.00|"});
}

TEST_F(EmployeeImportTest, TheUnattendedJobFailsOnAFileWithoutEmployeesAndSummarisesARun)
{
    state.startMode = StartMode::Import;
    // A file with only a header has no employee line, so the job fails and says no account was
    // changed.
    ASSERT_TRUE(zoltest::writeBytes(importFile(), "Employee,Name\r\n"));
    EXPECT_FALSE(RunImportJob(state, importFile()));
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("no account was changed"))) << dialogs.lastText().toStdString();

    const ImportSummary summary = importBytes("1001,\"Doe, John\",250\r\n1002,Roe\r\n");
    ASSERT_TRUE(summary.ok);
    // The summary pads each label to one width and lists every skipped line's reason, indented,
    // under the count.
    const QString text = importSummaryText(importFile(), summary);
    EXPECT_TRUE(text.contains(QStringLiteral("employee lines read: 1\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("accounts added:      1\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("lines skipped:       1\n    1002: fewer than four fields\n")))
        << text.toStdString();
}

// The same person's account found by its code is taken over on every provider.
struct SamePersonImportTest : EmployeeImportTest, ::testing::WithParamInterface<Provider> {
    // The provider must be set before makeStore so the store is built on that database.
    void SetUp() override
    {
        provider = GetParam();
        makeStore();
    }
};

TEST_P(SamePersonImportTest, SamePersonsCustomerAccountBecomesHisEmployeeAccount)
{
    seed({{"1007", "", "Same", "Sam", "  ", 500}, {"1008", "", "Other", "Olga", "  ", 700}});
    const ImportSummary summary = importBytes("1007,\"Same, Sam\",40\r\n1008,\"Else, Eve\",60\r\n");
    ASSERT_TRUE(summary.ok) << summary.error.toStdString();
    EXPECT_EQ(summary.updated, 1);
    EXPECT_EQ(summary.added, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT NameID, ARCode, BUSINESS, LASTNAME, FIRSTNAME, MAIL, %1, DELETEFLAG "
                                  "FROM Names ORDER BY NameID")
                       .arg(money(QStringLiteral("\"LIMIT\"")))),
              (QStringList{"1|1007|1007|Same|Sam|E|40.00|", "2|1008||Other|Olga||7.00|",
                           "3|Else|1008|Else|Eve|E|60.00|"}));
}

// Test names end in PostgreSQL or SQLite.
INSTANTIATE_TEST_SUITE_P(Providers, SamePersonImportTest, ::testing::Values(Provider::Sqlite, Provider::Postgres),
                         [](const ::testing::TestParamInfo<Provider>& info) {
                             return info.param == Provider::Postgres ? "PostgreSQL" : "SQLite";
                         });

} // namespace
