#include "db/database.h"
#include "db/record_ops.h"
#include "payroll/payment_batch.h"
#include "payroll/payment_posting.h"
#include "payroll/payment_rows.h"
#include "support/store_fixture.h"

using namespace zol;
using namespace zol::testing;

namespace {

struct BatchCase {
    Provider provider;
    const char* storeType;   // "S": a networked store, which keeps consolidated history too
};

struct PaymentBatchTest : StoreFixture, ::testing::WithParamInterface<BatchCase> {
    void SetUp() override
    {
        provider = GetParam().provider;
        CompanySeed company;
        company.storeType = QString::fromLatin1(GetParam().storeType);
        makeStore(company);
        addEmployee("1001", "555001", "Doe", "John", 10000);
        addEmployee("1002", "555002", "Roe", "Ann", 5000);
        addEmployee("1003", "555003", "Poe", "Edgar", 0);
        addCharge(1, "1001", {{0, 2500}});   // the last sale, whose numbers the payments follow
        ASSERT_TRUE(db().ExecuteStatement(QStringLiteral("UPDATE Names SET BALANCE = NULL WHERE ARCode = '1003'")).ok);
    }

    // Everything a posting writes, less the date and time it was written at.
    QStringList written()
    {
        EXPECT_TRUE(db().ExecuteStatement(QStringLiteral("UPDATE SALESHEAD1 SET SaleDate = '', time = 0 WHERE SALEID > 1")).ok);
        EXPECT_TRUE(db().ExecuteStatement(QStringLiteral("UPDATE SALESITEM1 SET SaleDate = '' WHERE SaleID > 1")).ok);
        QStringList all = rows(QStringLiteral("SELECT * FROM SALESHEAD1 ORDER BY SALEID"))
            + rows(QStringLiteral("SELECT * FROM SALESITEM1 ORDER BY SaleID, LineNum"))
            + rows(QStringLiteral("SELECT * FROM Names ORDER BY ARCode"));
        if (*GetParam().storeType) {   // the table is there only where it is kept
            EXPECT_TRUE(db().ExecuteStatement(QStringLiteral("UPDATE ConsolidatedSales SET InvDate = ''")).ok);
            all += rows(QStringLiteral("SELECT * FROM ConsolidatedSales ORDER BY Invoice"));
        }
        return all;
    }
};

// An account paid twice (codes that interleave), a credit, an account whose balance is NULL
// and one that is not there: the batch must write exactly what posting the same payments one
// after the other writes.
const QList<BatchPayment> kPayments = {
    {QStringLiteral("1001"), Currency::fromCents(3500)}, {QStringLiteral("1002"), Currency::fromCents(-766)},
    {QStringLiteral("1001"), Currency::fromCents(100)},  {QStringLiteral("9999"), Currency::fromCents(500)},
    {QStringLiteral("1003"), Currency::fromCents(250)},
};

} // namespace

TEST_P(PaymentBatchTest, ABatchWritesWhatPostingOneAfterTheOtherWrites)
{
    const QStringList before = written();
    QStringList batchInvoices;
    QStringList recorded;
    QStringList batch;
    {
        TransactionGuard transaction(db());
        ASSERT_TRUE(transaction.active());
        QString why;
        ASSERT_TRUE(PostPaymentBatch(
            state, kPayments, [&](const QStringList& invoices) { recorded = invoices; return true; }, batchInvoices, why))
            << why.toStdString();
        batch = written();
        EXPECT_EQ(rows(QStringLiteral("SELECT ARCode, ") + money(QStringLiteral("BALANCE"))
                       + QStringLiteral(", POLL FROM Names ORDER BY ARCode")),
                  (QStringList{"1001|64.00|Y", "1002|57.66|Y", "1003|-2.50|Y"}));
    }   // rolled back
    EXPECT_EQ(written(), before);
    EXPECT_EQ(batchInvoices, (QStringList{"0000002", "0000003", "0000004", "0000005", "0000006"}));
    EXPECT_EQ(recorded, batchInvoices);

    QStringList singleInvoices;
    {
        TransactionGuard transaction(db());
        for (const BatchPayment& payment : kPayments) {
            const PostingResult posting = PostDeductionPayment(state, payment.accountCode, payment.amount);
            ASSERT_TRUE(posting.posted) << posting.error.toStdString();
            singleInvoices << posting.invoice;
        }
        EXPECT_EQ(written(), batch);
    }
    EXPECT_EQ(singleInvoices, batchInvoices);
}

// What the batch cannot write whole it does not write at all: the caller rolls back and
// posts one at a time.
TEST_P(PaymentBatchTest, ABatchThatCannotBeWrittenWholeSaysSo)
{
    // A stray item line holds line 2 of the fourth payment's sale number.
    RecordBuffer& item = db().buffer(4);
    item.clear();
    item.setInt32(0, 5);
    item.setValue(3, 2);
    ASSERT_TRUE(RecordOp(db(), 4, op::Insert, 0));

    TransactionGuard transaction(db());
    QStringList invoices;
    QString why;
    bool recorded = false;
    EXPECT_FALSE(PostPaymentBatch(
        state, kPayments, [&](const QStringList&) { recorded = true; return true; }, invoices, why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(invoices.isEmpty());
    EXPECT_FALSE(recorded);
}

// The balances a batch lowers are written only where they still hold what was read: one
// that another program changed in between fails the whole write, which changes nothing.
TEST_P(PaymentBatchTest, BalancesChangedSinceTheyWereReadAreNotOverwritten)
{
    const QStringList codes = {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")};
    QHash<QString, AccountBalance> read;
    ASSERT_TRUE(readBalances(db(), codes, read)) << db().lastError().text.toStdString();
    ASSERT_EQ(read.size(), 3);
    EXPECT_TRUE(read.value(QStringLiteral("1003")).isNull);
    QList<BalanceChange> changes;
    for (const QString& code : codes)
        changes.append({code, read.value(code), read.value(code).balance - Currency::fromCents(100)});
    const QString balances = QStringLiteral("SELECT ARCode, ") + money(QStringLiteral("BALANCE"))
        + QStringLiteral(", POLL FROM Names ORDER BY ARCode");
    {
        TransactionGuard transaction(db());
        ASSERT_TRUE(writeBalances(db(), changes)) << db().lastError().text.toStdString();
        EXPECT_EQ(rows(balances), (QStringList{"1001|99.00|Y", "1002|49.00|Y", "1003|-1.00|Y"}));
    }
    const QStringList untouched = rows(balances);
    ASSERT_TRUE(db().ExecuteStatement(QStringLiteral("UPDATE Names SET BALANCE = 42 WHERE ARCode = '1002'")).ok);
    {
        TransactionGuard transaction(db());
        EXPECT_FALSE(writeBalances(db(), changes));
    }
    EXPECT_EQ(rows(balances), (QStringList{untouched[0], "1002|42.00|", untouched[2]}));
    EXPECT_EQ(untouched[0], QStringLiteral("1001|100.00|"));
}

INSTANTIATE_TEST_SUITE_P(Stores, PaymentBatchTest,
                         ::testing::Values(BatchCase{Provider::Sqlite, ""}, BatchCase{Provider::Sqlite, "S"},
                                           BatchCase{Provider::Postgres, ""}, BatchCase{Provider::Postgres, "S"}),
                         [](const ::testing::TestParamInfo<BatchCase>& info) {
                             return std::string(info.param.provider == Provider::Postgres ? "PostgreSQL" : "SQLite")
                                 + (*info.param.storeType ? "NetworkedStore" : "SingleStore");
                         });
