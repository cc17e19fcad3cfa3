#include "payroll/employee_accounts.h"
#include "db/record_ops.h"
#include "payroll/employee_import.h"
#include "support/fixture_files.h"
#include "support/store_fixture.h"
#include "tables/names_table.h"

#include <vector>

using namespace zol;
using namespace zol::testing;

namespace {

// Every test runs on SQLite and on PostgreSQL: the reads are statements of their own, and
// each database compares and orders the blank-padded codes itself.
struct EmployeeAccountsTest : StoreFixture, ::testing::WithParamInterface<Provider> {
    void SetUp() override
    {
        provider = GetParam();
        makeStore();
    }

    void add(const char* arCode, const QString& business, const char* mail, std::int64_t limitCents = 0,
             const char* deleteFlag = "")
    {
        AccountSeed account;
        account.arCode = QString::fromLatin1(arCode);
        account.business = business;
        account.lastName = QStringLiteral("Last ") + account.arCode;
        account.firstName = QStringLiteral("First");
        account.mail = QString::fromLatin1(mail);
        account.limit = Currency::fromCents(limitCents);
        account.deleteFlag = QString::fromLatin1(deleteFlag);
        ASSERT_TRUE(AddAccount(db(), account)) << db().lastError().text.toStdString();
    }

    RecordBuffer& names() { return db().buffer(table::Names); }
    QString text(int column) { return names().text(column).trimmed(); }
};

const QString kLongNumber = QStringLiteral("123456789012345678901234567890123456789012345");

// The number, and the code of the account that a walk of key 5 from the number comes to
// first among the employee accounts while the number stays the same ("" for none).
struct NumberCase {
    const char* name;
    QString number;
    const char* arCode;
};

const NumberCase kNumberCases[] = {
    {"TheEmployeeAmongCustomersOfTheSameNumber", QStringLiteral("1001"), "E01"},
    {"ANumberWithATrailingBlank", QStringLiteral("1001 "), "E01"},
    {"OnlyACustomerHasTheNumber", QStringLiteral("1002"), ""},
    {"AnEmployeeMarkedDeleted", QStringLiteral("1003"), "E03"},
    // The accounts equal to the number hold no employee; the walk goes on to the next row,
    // whose number has a tab after it.
    {"TheNextRowHoldsTheNumberWithATabAfterIt", QStringLiteral("1004"), "E04"},
    {"AShorterNumberThatBeginsAnother", QStringLiteral("100"), "E05"},
    {"TwoEmployeeAccountsTheLowerCode", QStringLiteral("1006"), "E61"},
    {"AnApostrophe", QStringLiteral("O'Brien"), "E07"},
    {"ANumberLongerThanTheColumnByItsFirstForty", kLongNumber, "E08"},
    {"AnAccountOfAnotherKind", QStringLiteral("1009"), ""},
    {"ALongerNumberIsAnotherOne", QStringLiteral("1010"), ""},
    {"BeforeEveryNumber", QStringLiteral("0999"), ""},
    {"AfterEveryNumber", QStringLiteral("9999"), ""},
};

struct FindEmployeeAccountTest : EmployeeAccountsTest {
    void seed()
    {
        // Written out of code order, so that neither the row order nor the code order alone
        // gives the key's order.
        add("Z9", QStringLiteral("1001"), "  ");
        add("E01", QStringLiteral("1001"), "E ", 25000);
        add("A9", QStringLiteral("1001"), "  ");
        add("C2", QStringLiteral("1002"), "  ");
        add("E03", QStringLiteral("1003"), "E ", 100, "D");
        add("E04", QStringLiteral("1004\t"), "E ");
        add("C4", QStringLiteral("1004"), "  ");
        add("E05", QStringLiteral("100"), "E ");
        add("E62", QStringLiteral("1006"), "E ");
        add("E61", QStringLiteral("1006"), "E ");
        add("E07", QStringLiteral("O'Brien"), "E ");
        add("E08", kLongNumber.left(40), "E ");
        add("V09", QStringLiteral("1009"), "V ");
        add("E10", QStringLiteral("1010 x"), "E ");
    }
};

TEST_P(FindEmployeeAccountTest, FindsTheAccountTheWalkOfKeyFiveComesTo)
{
    seed();
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(c.name);
        const bool found = FindEmployeeAccount(db(), c.number);
        EXPECT_FALSE(db().lastError().isSet()) << db().lastError().text.toStdString();
        EXPECT_EQ(found ? text(names_column::ARCode) : QString(), QString::fromLatin1(c.arCode));
    }
}

// The account found is the one a whole-row read gives: its values in the buffer, and the
// row that "Update" writes.
TEST_P(FindEmployeeAccountTest, TheAccountFoundIsCurrentAndInTheBuffer)
{
    seed();
    ASSERT_TRUE(FindEmployeeAccount(db(), QStringLiteral("1001")));
    EXPECT_EQ(text(names_column::BUSINESS), QStringLiteral("1001"));
    EXPECT_EQ(names().text(names_column::MAIL), QStringLiteral("E "));
    EXPECT_EQ(text(names_column::LASTNAME), QStringLiteral("Last E01"));
    EXPECT_EQ(names().money(names_column::LIMIT), Currency::fromWhole(250));
    names().setText(names_column::FIRSTNAME, QStringLiteral("Found"));
    ASSERT_TRUE(RecordOp(db(), table::Names, op::Update, 5)) << db().lastError().text.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT ARCode FROM Names WHERE FIRSTNAME = 'Found'")), QStringList{"E01"});
}

TEST_P(EmployeeAccountsTest, ReadsTheAccountOfACodeAsKeyOneFindsIt)
{
    add("E01", QStringLiteral("1001"), "E ", 7500, "D");
    add("E011", QStringLiteral("1011"), "E ");
    ASSERT_TRUE(ReadAccountOfCode(db(), QStringLiteral("E01")));
    EXPECT_EQ(text(names_column::ARCode), QStringLiteral("E01"));
    EXPECT_EQ(text(names_column::BUSINESS), QStringLiteral("1001"));
    EXPECT_EQ(names().text(names_column::DELETEFLAG), QStringLiteral("D"));
    EXPECT_EQ(names().money(names_column::LIMIT), Currency::fromWhole(75));

    EXPECT_FALSE(ReadAccountOfCode(db(), QStringLiteral("E0")));
    EXPECT_FALSE(db().lastError().isSet()) << db().lastError().text.toStdString();
}

TEST_P(EmployeeAccountsTest, TheHighestNameIdIsTheLastAccountsAndNoneInAnEmptyTable)
{
    std::int32_t nameId = -1;
    EXPECT_FALSE(ReadHighestNameId(db(), &nameId));
    EXPECT_FALSE(db().lastError().isSet()) << db().lastError().text.toStdString();
    EXPECT_EQ(nameId, -1);

    add("B", QStringLiteral("2"), "E ");
    add("A", QStringLiteral("1"), "E ");
    ASSERT_TRUE(db().ExecuteStatement(QStringLiteral("UPDATE Names SET NameID = 70000 WHERE ARCode = 'B'")).ok);
    ASSERT_TRUE(ReadHighestNameId(db(), &nameId));
    EXPECT_EQ(nameId, 70000);
}

// The import reads a few columns of an account: the ones it does not write stay as they
// were, NULL ones too, and so does every column of the other accounts.
TEST_P(EmployeeAccountsTest, RefreshingAnEmployeeLeavesHisOtherColumnsAsTheyWere)
{
    add("E01", QStringLiteral("1001"), "E ", 100, "D");
    add("C1", QStringLiteral("1001"), "  ", 300);
    ASSERT_TRUE(db().ExecuteStatement(QStringLiteral("UPDATE Names SET ADDRESS = '1 Main St', BALANCE = 12.34, "
                                                     "TOTALSALES = NULL, DISCOUNT = NULL, EMAIL = NULL")).ok);
    const QString others = QStringLiteral("SELECT NameID, ARCode, BUSINESS, ADDRESS, %1, TOTALSALES IS NULL, "
                                          "DISCOUNT IS NULL, EMAIL IS NULL, PHONE, ZIP FROM Names ORDER BY NameID")
                               .arg(money(QStringLiteral("BALANCE")));
    const QStringList before = rows(others);

    EXPECT_TRUE(zoltest::writeBytes(file(QStringLiteral("qcemps.csv")), "1001,\"Doe, John\",250\r\n"));
    const ImportSummary summary = ImportEmployees(state, file(QStringLiteral("qcemps.csv")));
    ASSERT_TRUE(summary.ok) << summary.error.toStdString();
    EXPECT_EQ(summary.restored, 1);
    EXPECT_EQ(rows(others), before);
    EXPECT_EQ(rows(QStringLiteral("SELECT ARCode, LASTNAME, FIRSTNAME, MAIL, %1, DELETEFLAG FROM Names "
                                  "ORDER BY NameID")
                       .arg(money(QStringLiteral("\"LIMIT\"")))),
              (QStringList{"E01|Doe|John|E|250.00|", "C1|Last C1|First||3.00|"}));
}

// An account holding an amount the program cannot hold is not used: the employee's line is
// skipped with the reason (and he is no leaver), as when the whole row was read.
TEST_P(EmployeeAccountsTest, AnAccountWithAnAmountThatCannotBeHeldIsNotUsed)
{
    add("E01", QStringLiteral("1001"), "E ", 100);
    add("E02", QStringLiteral("1002"), "E ", 100);
    const QString unholdable = provider == Provider::Postgres ? QStringLiteral("'NaN'") : QStringLiteral("1e300");
    ASSERT_TRUE(db().ExecuteStatement(QStringLiteral("UPDATE Names SET BalanceFwd = %1 WHERE ARCode = 'E01'")
                                          .arg(unholdable)).ok);

    EXPECT_TRUE(zoltest::writeBytes(file(QStringLiteral("qcemps.csv")),
                                    "1001,\"Doe, John\",250\r\n1002,\"Roe, Ann\",300\r\n"));
    const ImportSummary summary = ImportEmployees(state, file(QStringLiteral("qcemps.csv")));
    ASSERT_TRUE(summary.ok) << summary.error.toStdString();
    EXPECT_EQ(summary.skipped, 1);
    ASSERT_EQ(summary.skippedReasons.size(), 1);
    EXPECT_TRUE(summary.skippedReasons[0].startsWith(QStringLiteral("1001: BalanceFwd")))
        << summary.skippedReasons[0].toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT ARCode, LASTNAME, %1, DELETEFLAG FROM Names ORDER BY NameID")
                       .arg(money(QStringLiteral("\"LIMIT\"")))),
              (QStringList{"E01|Last E01|1.00|", "E02|Roe|300.00|"}));
}

// Leavers are read by their code with the columns the import needs and marked; the
// limit of one whose number sorts after the file's last stays.
TEST_P(EmployeeAccountsTest, LeaversAreMarkedAndOtherAccountsLeftAlone)
{
    add("E07", QStringLiteral("0007"), "E ", 20000);
    add("E01", QStringLiteral("1001"), "E ", 10000);
    add("E09", QStringLiteral("9009"), "E ", 30000);
    add("C1", QStringLiteral("0008"), "  ", 40000);
    add("E08", QStringLiteral("0008"), "E ", 50000, "D");
    EXPECT_TRUE(zoltest::writeBytes(file(QStringLiteral("qcemps.csv")), "1001,\"Doe, John\",250\r\n"));

    const ImportSummary summary = ImportEmployees(state, file(QStringLiteral("qcemps.csv")));
    ASSERT_TRUE(summary.ok) << summary.error.toStdString();
    EXPECT_EQ(summary.markedDeleted, 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT ARCode, MAIL, %1, DELETEFLAG FROM Names ORDER BY ARCode")
                       .arg(money(QStringLiteral("\"LIMIT\"")))),
              (QStringList{"C1||400.00|", "E01|E|250.00|", "E07|E|0.00|D", "E08|E|500.00|D", "E09|E|300.00|D"}));
}

const auto kProviderName = [](const ::testing::TestParamInfo<Provider>& info) {
    return info.param == Provider::Postgres ? "PostgreSQL" : "SQLite";
};

INSTANTIATE_TEST_SUITE_P(Providers, EmployeeAccountsTest, ::testing::Values(Provider::Sqlite, Provider::Postgres),
                         kProviderName);
INSTANTIATE_TEST_SUITE_P(Providers, FindEmployeeAccountTest,
                         ::testing::Values(Provider::Sqlite, Provider::Postgres), kProviderName);

} // namespace
