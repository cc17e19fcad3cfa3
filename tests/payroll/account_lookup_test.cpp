#include "payroll/account_lookup.h"
#include "payroll/deduction_gathering.h"
#include "support/store_fixture.h"
#include "tables/store_seed.h"

using namespace zol;
using namespace zol::testing;

namespace {

// Many accounts read at once must be, code for code, what the keyed read of each finds: the
// run's marker and every deduction depend on which sales count as employees' charges.
struct AccountLookupTest : StoreFixture, ::testing::WithParamInterface<Provider> {
    void SetUp() override
    {
        provider = GetParam();
        makeStore();
    }

    void add(const QString& arCode, const char* business, const char* mail)
    {
        AccountSeed account;
        account.arCode = arCode;
        account.business = QString::fromLatin1(business);
        account.lastName = QStringLiteral("Last ") + arCode;
        account.firstName = QStringLiteral("First");
        account.mail = QString::fromLatin1(mail);
        ASSERT_TRUE(AddAccount(db(), account)) << db().lastError().text.toStdString();
    }
};

std::string described(const AccountLookup& a)
{
    return QStringLiteral("found=%1 employee=%2 code=[%3] business=[%4] last=[%5] first=[%6] error=[%7]")
        .arg(a.found)
        .arg(a.employee)
        .arg(a.arCode, a.business, a.lastName, a.firstName, a.error)
        .toStdString();
}

TEST_P(AccountLookupTest, ManyAtOnceFindWhatTheKeyedReadOfEachFinds)
{
    add(QStringLiteral("E01"), "1001", "E ");
    add(QStringLiteral("C2"), "", "  ");
    add(QStringLiteral("O'Brien"), "1007", "E ");
    add(QStringLiteral("LONGCODE1234567"), "1008", "E ");   // as wide as the column
    add(QStringLiteral("V09"), "1009", "V ");
    add(QStringLiteral("EX1"), "1010", "EX");   // an E, but not an employee
    add(QStringLiteral("EL1"), "1011", "e ");
    // Codes that bind alike (trailing blanks), that differ only in case or by a leading
    // blank, that are cut to the column's width, and none at all.
    QStringList codes = {QStringLiteral("E01"), QStringLiteral("E01 "), QStringLiteral("e01"), QStringLiteral("C2"),
                         QStringLiteral("NONE"), QStringLiteral("O'Brien"), QStringLiteral("LONGCODE1234567XYZ"),
                         QStringLiteral("V09"), QStringLiteral(" E01"), QStringLiteral("EX1"), QStringLiteral("EL1"),
                         QString()};
    // Past what one statement holds, with accounts behind the first statement too.
    for (int i = 0; i < 260; ++i) {
        const QString code = QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0'));
        if (i % 7 == 0)
            add(code, "2000", i % 2 ? "E " : "  ");
        codes << code;
    }

    const QHash<QString, AccountLookup> many = lookUpAccounts(db(), codes);
    const QHash<QString, AccountLookup> employees = lookUpAccounts(db(), codes, AccountsRead::EmployeesOnly);
    for (const QString& code : codes) {
        ASSERT_TRUE(many.contains(code)) << code.toStdString();
        ASSERT_TRUE(employees.contains(code)) << code.toStdString();
        const AccountLookup keyed = lookUpAccount(db(), code);
        EXPECT_EQ(described(many.value(code)), described(keyed)) << "[" << code.toStdString() << "]";
        EXPECT_EQ(described(employees.value(code)), described(keyed.employee ? keyed : AccountLookup()))
            << "[" << code.toStdString() << "]";
    }
    EXPECT_TRUE(many.value(QStringLiteral("E01")).employee);
    EXPECT_TRUE(many.value(QStringLiteral("K0007")).employee);
    EXPECT_FALSE(many.value(QStringLiteral("NONE")).found);
    EXPECT_TRUE(lookUpAccounts(db(), {}).isEmpty());
}

// The gathering reads accounts a batch at a time as the walk meets them, holding the sales
// whose accounts are not read yet: over many batches, every employee's charge must still be
// found once, in the order of the sales, and nobody else's.
TEST_P(AccountLookupTest, SalesHeldForTheirAccountsAreGatheredInTheOrderOfTheWalk)
{
    for (int i = 0; i < 330; ++i) {
        const QByteArray code = QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1();
        if (i % 3 == 0)
            addCustomer(code.constData(), "Shopper");
        else if (i % 11 != 0)   // some sales name an account that is not there
            addEmployee(code.constData(), QByteArray::number(5000 + i).constData(), "Staff", "Member");
    }
    QStringList expected;
    QString highest;
    TransactionGuard seeding(db());   // one commit for the sales, not one each
    for (int sale = 1; sale <= 700; ++sale) {
        const int i = (sale * 37) % 330;
        const QByteArray code = QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1();
        const bool employee = i % 3 != 0 && i % 11 != 0;
        if (sale % 10 == 0) {
            addPaymentOnAccount(sale, code.constData(), sale);
            if (employee)
                expected << QStringLiteral("%1 %2").arg(QString::fromLatin1(code), Currency::fromCents(-sale).toText(2));
        } else {
            addCharge(sale, code.constData(), {{0, 100 + sale}});
            if (employee)
                expected << QStringLiteral("%1 %2").arg(QString::fromLatin1(code), Currency::fromCents(100 + sale).toText(2));
        }
        if (employee)
            highest = QStringLiteral("%1").arg(sale, 7, 10, QLatin1Char('0'));
    }
    ASSERT_TRUE(seeding.commit()) << db().lastError().text.toStdString();

    const GatheredDeductions gathered = GatherStoreDeductions(state);
    ASSERT_TRUE(gathered.ok) << gathered.error.toStdString();
    QStringList found;
    for (const Deduction& d : gathered.deductions)
        found << QStringLiteral("%1 %2").arg(d.accountCode, d.amount.toText(2));
    EXPECT_EQ(found, expected);
    EXPECT_EQ(gathered.highestInvoice, highest);
}

const auto kProviderName = [](const ::testing::TestParamInfo<Provider>& info) {
    return std::string(info.param == Provider::Postgres ? "PostgreSQL" : "SQLite");
};

INSTANTIATE_TEST_SUITE_P(Providers, AccountLookupTest, ::testing::Values(Provider::Sqlite, Provider::Postgres),
                         kProviderName);

} // namespace
