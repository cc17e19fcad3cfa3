/*
 * Runs RunDeductions from start to finish on a seeded store, once with SQLite and once with
 * PostgreSQL. It checks the export file, the report rows passed to the callback, PayRoll.log, the
 * payment sales and item lines that get posted, the account balances, and the invoice marker kept
 * in ZOL.INI. SetUp seeds two employees, one customer and eleven sales; each test changes
 * state.payroll or the database and then calls run() or RunDeductions. Tests of runs that stop
 * check that nothing was posted, exported or marked. Tests of posting failures check that only the
 * employee who failed is affected.
 */
#include "payroll/custom_layout.h"
#include "payroll/deduction_run.h"
#include "db/record_ops.h"
#include "support/store_fixture.h"

#include <QDate>

using namespace zol;
using namespace zol::testing;

namespace {

struct DeductionRunTest : StoreFixture, ::testing::WithParamInterface<Provider> {
    // Filled by run's callback in the order the run reports, and cleared at the start of each
    // run().
    QStringList reportRows;

    void SetUp() override
    {
        provider = GetParam();
        makeStore();
        // Only the format is set here, so a run that succeeds must add the marker key itself and a
        // run that stops must leave this text unchanged.
        writeIni("[PAYROLL]\r\nPayRoll Format=Kronos\r\n");
        // The last argument is the starting balance in cents: 10000 reads back as 100.00 and 5000
        // as 50.00 in Names.
        addEmployee("1001", "555001", "Doe", "John", 10000);
        addEmployee("1002", "555002", "Roe", "Ann", 5000);
        addCustomer("2001", "Shopper");
        // Of the eleven sales, only 1, 2, 5 and 7 become deductions: 25.00, 10.00, -20.00 and
        // 12.34, which total 27.34. The comments name why each of the others is passed over.
        addCharge(1, "1001", {{0, 2500}});                        // charge
        addCharge(2, "1001", {{0, 1000}, {1, 500}});              // split: only the account part
        addCharge(3, "2001", {{0, 4000}});                        // not an employee
        addCharge(4, "1002", {{0, 3000}}, "Layaway deposit");     // layaway
        addPaymentOnAccount(5, "1002", 2000);                     // payment on account
        addPaymentOnAccount(6, "1002", 1500, "payroll adj");      // payroll adjustment
        // Time 1745 is written as 17:45 in the export and as 05:45 PM on the report.
        addCharge(7, "1002", {{0, 1234}}, "", " ", 1745);
        addCharge(8, "1001", {{0, 9900}}, "", "V");               // voided
        addCharge(9, "1002", {{0, 0}});                           // nothing charged
        addCharge(10, "", {{1, 700}});                            // cash sale
        addCharge(11, "1002", {{0, 700}}, "ROAL");                // layaway payment
    }

    DeductionRunSummary run()
    {
        reportRows.clear();
        // std::nullopt runs with no custom column layout.
        return RunDeductions(state, [this](const QString& row) { reportRows << row; }, std::nullopt);
    }
};

} // namespace

TEST_P(DeductionRunTest, KronosRunExportsPostsLogsAndMovesTheMarker)
{
    state.payroll.createExport = true;
    const DeductionRunSummary summary = run();
    ASSERT_TRUE(summary.ok) << summary.error.toStdString();
    // Two employees with two deductions each; 1001 nets 25.00 + 10.00 = 35.00 and 1002 nets 12.34
    // - 20.00 = -7.66.
    EXPECT_EQ(summary.deductions, 4);
    EXPECT_EQ(summary.employeesPosted, 2);
    EXPECT_EQ(summary.total, Currency::fromCents(2734));
    // The marker stops at the last seeded invoice even though sale 11, a layaway payment, is not a
    // deduction.
    EXPECT_EQ(summary.markerAfter, QStringLiteral("0000011"));

    // Sorted by account, equal accounts in reverse order of finding.
    EXPECT_EQ(fileBytes(QStringLiteral("Deductions.csv")),
              QByteArray("555001,12/01/2026 09:30,10.00\r\n"
                         "555001,12/01/2026 09:30,25.00\r\n"
                         "555002,12/01/2026 17:45,12.34\r\n"
                         "555002,12/02/2026 10:15,-20.00\r\n"));
    EXPECT_EQ(reportRows,
              (QStringList{"<2000|^1500|^1500|^1000|>1500;555001|12/01/2026|09:30 AM|D|10.00",
                           "<2000|^1500|^1500|^1000|>1500;555001|12/01/2026|09:30 AM|D|25.00",
                           "<2000|^1500|^1500|^1000|>1500;555002|12/01/2026|05:45 PM|D|12.34",
                           "<2000|^1500|^1500|^1000|>1500;555002|12/02/2026|10:15 AM|D|-20.00",
                           "<2000|^1500|^1500|^1000|>1500;Total Deductions||||27.34"}));
    // The log gives the first and last invoice of the payments it posted, one line for each posted
    // account, and their count.
    EXPECT_EQ(fileBytes(QStringLiteral("PayRoll.log")),
              QByteArray("Start invoice:0000012\r\n1001\r\n1002\r\nLast invoice:0000013\r\nInvoices= 2\r\n\r\n"));

    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // Each posted employee gets one payment sale with the next invoice number and today's date.
    // "Payroll Deduction" is cut to fifteen characters in Reference, and the total is 0.00.
    EXPECT_EQ(rows(QStringLiteral("SELECT SALEID, Invoice, SaleDate, Scode, ARCode, ") + money(QStringLiteral("TotalSale")) + QStringLiteral(", Tenders, Reference, "
                                  "Description, Poll, Taxed FROM SALESHEAD1 WHERE SALEID > 11 ORDER BY SALEID")),
              (QStringList{"12|0000012|" + today + "|MGR|1001|0.00|0|Payroll Deducti|PAYROL|Y|N",
                           "13|0000013|" + today + "|MGR|1002|0.00|0|Payroll Deducti|PAYROL|Y|N"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT SaleID, LineNum, SL, InvUID, ") + money(QStringLiteral("LineTotal")) + QStringLiteral(", Description FROM SALESITEM1 "
                                  "WHERE SaleID > 11 ORDER BY SaleID, LineNum")),
              (QStringList{"12|1|~ROA|2|35.00|Payroll Deduction", "12|2|~PAYROL|5|-35.00|Payroll Deduction",
                           "13|1|~ROA|2|-7.66|Payroll Deduction", "13|2|~PAYROL|5|7.66|Payroll Deduction"}));
    // 100.00 - 35.00 = 65.00 and 50.00 - (-7.66) = 57.66; the customer's balance and its blank
    // POLL are left as they were.
    EXPECT_EQ(rows(QStringLiteral("SELECT ARCode, ") + money(QStringLiteral("BALANCE")) + QStringLiteral(", POLL FROM Names ORDER BY ARCode")),
              (QStringList{"1001|65.00|Y", "1002|57.66|Y", "2001|0.00|"}));
    EXPECT_TRUE(fileBytes(QStringLiteral("ZOL.INI")).contains("Last Invoice in Export Range=0000011"));
}

TEST_P(DeductionRunTest, ASecondRunFindsNothingAndChangesNothing)
{
    ASSERT_TRUE(run().ok);
    const QByteArray log = fileBytes(QStringLiteral("PayRoll.log"));
    const QByteArray ini = fileBytes(QStringLiteral("ZOL.INI"));
    // The first run moved the marker past every seeded sale, so this run has no deductions. The
    // log and the INI stay byte for byte the same, and the count 13 is the eleven seeded sales
    // plus the first run's two payments.
    const DeductionRunSummary second = run();
    EXPECT_TRUE(second.ok);
    EXPECT_EQ(second.deductions, 0);
    EXPECT_EQ(second.markerAfter, QStringLiteral("0000011"));
    EXPECT_TRUE(reportRows.isEmpty());
    EXPECT_EQ(fileBytes(QStringLiteral("PayRoll.log")), log);
    EXPECT_EQ(fileBytes(QStringLiteral("ZOL.INI")), ini);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM SALESHEAD1")), QStringList{"13"});
}

TEST_P(DeductionRunTest, KronosWithoutCreateExportMakesTheFileButWritesNoLines)
{
    ASSERT_TRUE(run().ok);
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("Deductions.csv"))));
    EXPECT_TRUE(fileBytes(QStringLiteral("Deductions.csv")).isEmpty());
    // Without the export switch the employee number is the whole trimmed one.
    EXPECT_TRUE(reportRows.first().contains(QStringLiteral(";555001|")));
}

TEST_P(DeductionRunTest, SummarizedRunWritesOneLinePerPostedEmployee)
{
    // With summarizing on, each posted employee gets one line with the net amount instead of one
    // line per sale.
    state.payroll.summarizeEmployee = true;
    state.payroll.createExport = true;
    state.payroll.payrollFile = QStringLiteral("summary");
    state.payroll.fileDelimiter = QStringLiteral("1");
    ASSERT_TRUE(run().ok);
    // The run writes the file name back into state with .csv added to the bare "summary".
    EXPECT_EQ(state.payroll.payrollFile, QStringLiteral("summary.csv"));
    EXPECT_EQ(fileBytes(QStringLiteral("summary.csv")),
              QByteArray("555001,\"Doe, John \",35.00\r\n555002,\"Roe, Ann \",-7.66\r\n"));
    // An empty row separates the employee rows from the total.
    EXPECT_EQ(reportRows, (QStringList{"<2000|<3000|>2500;555001|Doe, John |35.00",
                                       "<2000|<3000|>2500;555002|Roe, Ann |-7.66", "",
                                       "<2000|<3000|>2500;Total Deductions||27.34"}));
}

TEST_P(DeductionRunTest, CrsSummarizedRowsAndDayFirstDates)
{
    // Sets the USEurope field of buffer 0 to "E", which gives the day-first dates checked further
    // down.
    db().buffer(0).setText(db().buffer(0).indexOf(QStringLiteral("USEurope")), QStringLiteral("E"));
    state.payroll.format = QStringLiteral("CRS");
    state.payroll.summarizeEmployee = true;
    state.payroll.createExport = true;
    state.payroll.payrollFile = QStringLiteral("crs.txt");
    // With delimiter "2", the CRS file is tab-separated: account, GIFT, amount, employee number,
    // and the store description.
    state.payroll.fileDelimiter = QStringLiteral("2");
    state.payroll.storeDescription = QStringLiteral("GC");
    ASSERT_TRUE(run().ok);
    EXPECT_EQ(fileBytes(QStringLiteral("crs.txt")), QByteArray("1001\tGIFT\t35.00\t555001\tGC\r\n1002\tGIFT\t-7.66\t555002\tGC\r\n"));

    // Resetting the settings also clears the export folder, so it has to be set again.
    state.payroll = {};
    state.payroll.format = QStringLiteral("Kronos");
    state.payroll.exportPath = dataFolder;
    state.payroll.createExport = true;
    // Sale id 14 because the first run's two payments took 12 and 13. Date 20261224 with time 800
    // is exported as 24/12/2026 08:00.
    addCharge(12 + 2, "1001", {{0, 100}}, "", " ", 800, "20261224");
    ASSERT_TRUE(run().ok);
    EXPECT_TRUE(fileBytes(QStringLiteral("Deductions.csv")).startsWith("555001,24/12/2026 08:00,1.00\r\n"));
}

// Both employees' postings fail; nothing of any payment may remain, the report says so for
// each, and the deductions stay exported with the marker moved past them.
namespace {
// Both employees' postings fail: no PAYROL header or item line is left, the balances keep their
// seeded 100.00 and 50.00, the marker still moves to 0000011, and the log records no invoices.
void expectNoPaymentAndErrorRows(DeductionRunTest& t, const DeductionRunSummary& summary)
{
    ASSERT_TRUE(summary.ok) << summary.error.toStdString();
    EXPECT_EQ(summary.employeesPosted, 0);
    EXPECT_EQ(summary.postingsFailed, 2);
    EXPECT_TRUE(t.reportRows.contains(QStringLiteral("^7000;Error: Employee balance not cleared. Employee:555001")));
    EXPECT_TRUE(t.reportRows.contains(QStringLiteral("^7000;Error: Employee balance not cleared. Employee:555002")));
    EXPECT_TRUE(t.rows(QStringLiteral("SELECT SALEID FROM SALESHEAD1 WHERE Description = 'PAYROL'")).isEmpty());
    EXPECT_TRUE(t.rows(QStringLiteral("SELECT SaleID FROM SALESITEM1 WHERE Description = 'Payroll Deduction'")).isEmpty());
    EXPECT_EQ(t.rows(QStringLiteral("SELECT ARCode, ") + t.money(QStringLiteral("BALANCE")) + QStringLiteral(" FROM Names WHERE MAIL = 'E '")),
              (QStringList{"1001|100.00", "1002|50.00"}));
    EXPECT_EQ(summary.markerAfter, QStringLiteral("0000011"));
    EXPECT_TRUE(t.fileBytes(QStringLiteral("PayRoll.log")).endsWith("Last invoice:\r\nInvoices= 0\r\n\r\n"));
}

} // namespace

TEST_P(DeductionRunTest, APaymentWhoseInvoiceIsTakenIsNotPosted)
{
    // Another program wrote invoice 0000012 under an older sale number.
    SaleSeed other;
    // The run's first payment would take invoice 0000012. The helper asserts that both employees
    // fail, not only the one that would get that invoice.
    other.saleId = 0;
    other.invoice = QStringLiteral("0000012");
    other.saleDate = QStringLiteral("20261203");
    other.arCode = QStringLiteral("2001");
    ASSERT_TRUE(AddSale(db(), other));
    expectNoPaymentAndErrorRows(*this, run());
}

TEST_P(DeductionRunTest, APaymentWhoseSecondLineFailsLeavesNoHeaderOrFirstLine)
{
    // A stray line already holds line 2 of the next sale number.
    RecordBuffer& item = db().buffer(4);
    item.clear();
    item.setInt32(0, 12);
    item.setValue(3, 2);
    item.setInt32(5, 77);
    // Inserted on key 0, this line makes writing the second item line of sale 12 fail. The helper
    // checks that the header and first line written before it were rolled back.
    ASSERT_TRUE(RecordOp(db(), 4, op::Insert, 0));
    expectNoPaymentAndErrorRows(*this, run());
}

TEST_P(DeductionRunTest, AnExportFolderThatCannotBeWrittenStopsBeforeAnyPosting)
{
    // A folder that does not exist: the run reports an error, leaves the eleven seeded sales
    // alone, and saves no marker.
    state.payroll.exportPath = root.filePath(QStringLiteral("missing-folder"));
    const DeductionRunSummary summary = run();
    EXPECT_FALSE(summary.ok);
    EXPECT_FALSE(summary.error.isEmpty());
    EXPECT_EQ(summary.employeesPosted, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM SALESHEAD1")), QStringList{"11"});
    EXPECT_FALSE(fileBytes(QStringLiteral("ZOL.INI")).contains("Last Invoice"));
}

TEST_P(DeductionRunTest, KcRunsPostButWriteLinesOnlyWhenSummarized)
{
    state.payroll.format = QStringLiteral("KC");
    state.payroll.createExport = true;
    ASSERT_TRUE(run().ok);
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("Deductions.csv"))));
    EXPECT_TRUE(fileBytes(QStringLiteral("Deductions.csv")).isEmpty());
    // In KC format, a run that is not summarized creates an empty file and gives no report rows,
    // yet it still posts both payments.
    EXPECT_TRUE(reportRows.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM SALESHEAD1 WHERE Description = 'PAYROL'")), QStringList{"2"});

    // The marker has passed every seeded sale, so the summarized run finds only this 4.00 charge.
    addCharge(14, "1001", {{0, 400}});
    state.payroll.summarizeEmployee = true;
    ASSERT_TRUE(run().ok);
    EXPECT_EQ(fileBytes(QStringLiteral("Deductions.csv")), QByteArray("555001,\"Doe, John \",4.00\r\n"));
}

TEST_P(DeductionRunTest, AccountCodesThatAreNotNumbersPostOncePerGroup)
{
    addEmployee("SMITH", "777001", "Smith", "Al", 1000);
    addEmployee("JONES", "777002", "Jones", "Bo", 1000);
    addCharge(20, "SMITH", {{0, 100}});
    addCharge(21, "JONES", {{0, 200}});
    addCharge(22, "SMITH", {{0, 300}});
    const DeductionRunSummary summary = run();
    ASSERT_TRUE(summary.ok);
    // Both codes count as 0 and interleave: SMITH, JONES, SMITH make three groups.
    EXPECT_EQ(summary.employeesPosted, 5);
    EXPECT_EQ(rows(QStringLiteral("SELECT ARCode, ") + money(QStringLiteral("LineTotal")) + QStringLiteral(" FROM SALESITEM1 i JOIN SALESHEAD1 h "
                                  "ON h.SALEID = i.SaleID WHERE h.Description = 'PAYROL' AND i.LineNum = 1 "
                                  "ORDER BY h.SALEID")),
              (QStringList{"SMITH|3.00", "JONES|2.00", "SMITH|1.00", "1001|35.00", "1002|-7.66"}));
    // JONES 10.00 - 2.00 = 8.00; SMITH 10.00 - 3.00 - 1.00 = 6.00, from two separate payments.
    EXPECT_EQ(rows(QStringLiteral("SELECT ") + money(QStringLiteral("BALANCE")) + QStringLiteral(" FROM Names WHERE ARCode IN ('SMITH', 'JONES') "
                                  "ORDER BY ARCode")),
              (QStringList{"8.00", "6.00"}));
}

TEST_P(DeductionRunTest, ACustomColumnLayoutBuildsTheLinesFromTheAccount)
{
    RecordBuffer& def = db().buffer(6);
    def.clear();
    // Defines field 3 as Badge, then gives account 1001 the value B-17 under it. 1002 has no
    // value, so its Badge cell is empty.
    def.setInt16(0, 3);
    def.setText(1, QStringLiteral("Badge"));
    ASSERT_TRUE(RecordOp(db(), 6, op::Insert, 0));
    RecordBuffer& info = db().buffer(5);
    info.clear();
    info.setText(0, QStringLiteral("1001"));
    info.setInt16(1, 3);
    info.setText(2, QStringLiteral("B-17"));
    ASSERT_TRUE(RecordOp(db(), 5, op::Insert, 0));

    const CustomLayout layout = parseCustomLayout(
        {"Custom", "x", "2", "Employee\t2", "Last\t3", "Badge\t-2", "Store Desc = True"}, 52);
    state.payroll.createExport = true;
    reportRows.clear();
    const DeductionRunSummary summary =
        RunDeductions(state, [this](const QString& row) { reportRows << row; }, layout);
    ASSERT_TRUE(summary.ok);
    // The heading announces a Date: the lines carry it, in the file and on the report (they
    // once had none), and the total stands under Amount.
    EXPECT_EQ(fileBytes(QStringLiteral("Deductions.csv")),
              QByteArray("555001,Doe,B-17,,12/01/2026,10.00\r\n555001,Doe,B-17,,12/01/2026,25.00\r\n"
                         "555002,Roe,,,12/01/2026,12.34\r\n555002,Roe,,,12/02/2026,-20.00\r\n"));
    // Four deduction rows and the total.
    ASSERT_EQ(reportRows.size(), 5);
    EXPECT_EQ(reportRows.first(), QStringLiteral("<2500|<2500|<2500|<2500|<1500|>2000;555001|Doe|B-17||12/01/2026|10.00"));
    EXPECT_EQ(reportRows.last(), QStringLiteral("<2500|<2500|<2500|<2500|<1500|>2000;Total Deductions|||||27.34"));
    // As many columns as the heading.
    EXPECT_EQ(customHeadingRow(layout, false).count(QLatin1Char('|')), reportRows.last().count(QLatin1Char('|')));
}

TEST_P(DeductionRunTest, AReadOnlySettingsFileStopsTheRunBeforeAnything)
{
    // With the INI read-only, the run must fail and name ZOL.INI before it creates the export or
    // the log or posts any sale.
    QFile::setPermissions(file(QStringLiteral("ZOL.INI")), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    state.payroll.createExport = true;
    const DeductionRunSummary summary = run();
    EXPECT_FALSE(summary.ok);
    EXPECT_TRUE(summary.error.contains(QStringLiteral("ZOL.INI")));
    EXPECT_EQ(summary.employeesPosted, 0);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Deductions.csv"))));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("PayRoll.log"))));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM SALESHEAD1")), QStringList{"11"});
}


TEST_P(DeductionRunTest, TheMarkerIsSavedBeforeTheFirstPaymentSoAnInterruptedRunIsNeverTakenTwice)
{
    state.payroll.summarizeEmployee = true;
    state.payroll.createExport = true;
    QByteArray iniWhenFirstPosted;
    const DeductionRunSummary summary = RunDeductions(
        state,
        [&](const QString& row) {
            // The first report row is the earliest point the callback can see. In a summarized run
            // the INI must already hold the marker by then, so a run cut short is not repeated
            // from the old marker.
            if (iniWhenFirstPosted.isEmpty())
                iniWhenFirstPosted = fileBytes(QStringLiteral("ZOL.INI"));
        },
        std::nullopt);
    ASSERT_TRUE(summary.ok) << summary.error.toStdString();
    EXPECT_TRUE(iniWhenFirstPosted.contains("Last Invoice in Export Range=0000011"));
}

// The payments of a run go in a batch at a time; one employee whose payment cannot be
// written must fail alone, the others posted once, and the next run must post him once.
TEST_P(DeductionRunTest, AnEmployeeWhosePaymentFailsInABatchFailsAloneAndIsPostedOnceLater)
{
    state.payroll.createExport = true;
    // A stray line holds line 2 of the second payment's sale number.
    RecordBuffer& item = db().buffer(4);
    item.clear();
    item.setInt32(0, 13);
    item.setValue(3, 2);
    ASSERT_TRUE(RecordOp(db(), 4, op::Insert, 0));
    const QString payments = QStringLiteral("SELECT h.ARCode, ") + money(QStringLiteral("i.LineTotal"))
        + QStringLiteral(" FROM SALESHEAD1 h JOIN SALESITEM1 i ON i.SaleID = h.SALEID AND i.LineNum = 1 "
                         "WHERE h.Description = 'PAYROL' ORDER BY h.SALEID");
    const QString balances = QStringLiteral("SELECT ARCode, ") + money(QStringLiteral("BALANCE"))
        + QStringLiteral(" FROM Names WHERE MAIL = 'E ' ORDER BY ARCode");

    DeductionRunSummary summary = run();
    ASSERT_TRUE(summary.ok) << summary.error.toStdString();
    EXPECT_EQ(summary.employeesPosted, 1);
    EXPECT_EQ(summary.postingsFailed, 1);
    const QStringList errors = reportRows.filter(QStringLiteral("Error:"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].trimmed(), QStringLiteral("^7000;Error: Employee balance not cleared. Employee:555002"));
    EXPECT_EQ(rows(payments), QStringList{"1001|35.00"});
    // 1002 keeps its seeded 50.00, and only 1001's payment exists.
    EXPECT_EQ(rows(balances), (QStringList{"1001|65.00", "1002|50.00"}));

    // Once the clash is gone, the next run finds no new deductions but still posts 1002's -7.66
    // once. The export keeps the four lines from the first run.
    ASSERT_TRUE(db().ExecuteStatement(QStringLiteral("DELETE FROM SALESITEM1 WHERE SaleID = 13")).ok);
    summary = run();
    ASSERT_TRUE(summary.ok) << summary.error.toStdString();
    EXPECT_EQ(summary.deductions, 0);
    EXPECT_EQ(rows(payments), (QStringList{"1001|35.00", "1002|-7.66"}));
    EXPECT_EQ(rows(balances), (QStringList{"1001|65.00", "1002|57.66"}));
    EXPECT_EQ(fileBytes(QStringLiteral("Deductions.csv")),
              QByteArray("555001,12/01/2026 09:30,10.00\r\n"
                         "555001,12/01/2026 09:30,25.00\r\n"
                         "555002,12/01/2026 17:45,12.34\r\n"
                         "555002,12/02/2026 10:15,-20.00\r\n"));
}

TEST_P(DeductionRunTest, AHeadOfficeRunStopsBeforeAnything)
{
    // A head office run fails without exporting or posting.
    state.headOffice = true;
    const DeductionRunSummary summary = run();
    EXPECT_FALSE(summary.ok);
    EXPECT_EQ(summary.employeesPosted, 0);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Deductions.csv"))));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM SALESHEAD1")), QStringList{"11"});
}

// A failed read of an account was once taken for "no such account": the sale was passed
// over as a customer's, and the marker moved past a charge that was never deducted.
TEST_P(DeductionRunTest, AFailedAccountReadStopsTheRunBeforeAnyEffect)
{
    state.payroll.createExport = true;
    // Renaming Names makes every account read fail. The run must stop with "could not be read",
    // not treat every sale as a customer's, and must leave the INI exactly as SetUp wrote it.
    ASSERT_TRUE(db().ExecuteStatement(QStringLiteral("ALTER TABLE Names RENAME TO NamesAway")).ok);
    const DeductionRunSummary summary = run();
    EXPECT_FALSE(summary.ok);
    EXPECT_TRUE(summary.error.contains(QStringLiteral("could not be read"))) << summary.error.toStdString();
    EXPECT_TRUE(fileBytes(QStringLiteral("Deductions.csv")).isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM SALESHEAD1 WHERE Description = 'PAYROL'")), QStringList{"0"});
    EXPECT_EQ(fileBytes(QStringLiteral("ZOL.INI")), QByteArray("[PAYROLL]\r\nPayRoll Format=Kronos\r\n"));
}

// A payment on account without its item line was passed over in silence while the marker
// moved past it, and an impossible time was written to payroll as "24:60".
TEST_P(DeductionRunTest, SalesTakenWithoutTheirTimeOrPassedOverAreNamedInReportLogAndSummary)
{
    state.payroll.createExport = true;
    // A payment on account with a 4.00 tender but no item line: it is passed over and named in a
    // warning.
    SaleSeed lineless;
    lineless.saleId = 12;
    lineless.invoice = QStringLiteral("0000012");
    lineless.saleDate = QStringLiteral("20261203");
    lineless.arCode = QStringLiteral("1001");
    lineless.description = QStringLiteral("ROA");
    lineless.totalSale = Currency::fromCents(400);
    lineless.tenders.append({1, Currency::fromCents(400)});
    ASSERT_TRUE(AddSale(db(), lineless));
    // The impossible time 2460 gives a warning, and the export line gets an empty time
    // ("12/01/2026 ") instead of 24:60.
    addCharge(13, "1002", {{0, 500}}, "", " ", 2460);

    const DeductionRunSummary summary = run();
    ASSERT_TRUE(summary.ok) << summary.error.toStdString();
    ASSERT_EQ(summary.warnings.size(), 2) << summary.warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(summary.warnings[0].contains(QStringLiteral("0000012")) && summary.warnings[0].contains(QStringLiteral("1001")));
    EXPECT_TRUE(summary.warnings[1].contains(QStringLiteral("0000013")) && summary.warnings[1].contains(QStringLiteral("2460")));
    EXPECT_TRUE(fileBytes(QStringLiteral("Deductions.csv")).contains("555002,12/01/2026 ,5.00\r\n"));
    EXPECT_FALSE(fileBytes(QStringLiteral("Deductions.csv")).contains("24:60"));
    const QByteArray log = fileBytes(QStringLiteral("PayRoll.log"));
    EXPECT_TRUE(log.contains("Warning: Payment on account, invoice 0000012 of account 1001")) << log.toStdString();
    EXPECT_TRUE(log.contains("Warning: Invoice 0000013 of account 1002 has the impossible sale time 2460"));
    EXPECT_EQ(reportRows.filter(QStringLiteral("0000012")).size(), 1);
    // The marker still moves to the last invoice, including the sales named in the warnings, and
    // 0000012 appears in exactly one report row.
    EXPECT_EQ(summary.markerAfter, QStringLiteral("0000013"));
}

// The run lets its batches keep their changed pages in memory; a program that goes on (an
// import in the same window) must find its connection as it was, or a long import would hold
// every page it changes until it commits.
TEST_P(DeductionRunTest, TheRunLeavesTheConnectionsPageSettingAsItFoundIt)
{
    if (GetParam() != Provider::Sqlite)
        GTEST_SKIP() << "a setting of SQLite's";
    const QStringList before = rows(QStringLiteral("PRAGMA cache_spill"));
    ASSERT_EQ(before.size(), 1);
    const DeductionRunSummary summary = run();
    ASSERT_TRUE(summary.ok) << summary.error.toStdString();
    EXPECT_EQ(rows(QStringLiteral("PRAGMA cache_spill")), before);
}

// Gives each instance a readable provider name in the test list.
INSTANTIATE_TEST_SUITE_P(Providers, DeductionRunTest, ::testing::Values(Provider::Sqlite, Provider::Postgres),
                         [](const ::testing::TestParamInfo<Provider>& info) {
                             return info.param == Provider::Postgres ? "PostgreSQL" : "SQLite";
                         });
