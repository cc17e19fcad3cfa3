#include "payroll/account_lookup.h"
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
    QStringList codes = {QStringLiteral("E01"), QStringLiteral("E01 "), QStringLiteral("e01"), QStringLiteral("C2"),
                         QStringLiteral("NONE"), QStringLiteral("O'Brien"), QStringLiteral("LONGCODE1234567XYZ"),
                         QStringLiteral("V09"), QStringLiteral(" E01"), QString()};
    // Past the few hundred a statement holds, with accounts behind the first statement too.
    for (int i = 0; i < 1100; ++i) {
        const QString code = QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0'));
        if (i % 7 == 0)
            add(code, "2000", i % 2 ? "E " : "  ");
        codes << code;
    }

    QHash<QString, AccountLookup> many;
    ASSERT_TRUE(lookUpAccounts(db(), codes, many)) << db().lastError().text.toStdString();
    for (const QString& code : codes) {
        ASSERT_TRUE(many.contains(code)) << code.toStdString();
        EXPECT_EQ(described(many.value(code)), described(lookUpAccount(db(), code))) << "[" << code.toStdString() << "]";
    }
    EXPECT_TRUE(many.value(QStringLiteral("E01")).employee);
    EXPECT_TRUE(many.value(QStringLiteral("K0007")).employee);
    EXPECT_FALSE(many.value(QStringLiteral("NONE")).found);
}

TEST_P(AccountLookupTest, NoCodesReadNothing)
{
    QHash<QString, AccountLookup> many;
    EXPECT_TRUE(lookUpAccounts(db(), {}, many));
    EXPECT_TRUE(many.isEmpty());
}

const auto kProviderName = [](const ::testing::TestParamInfo<Provider>& info) {
    return std::string(info.param == Provider::Postgres ? "PostgreSQL" : "SQLite");
};

INSTANTIATE_TEST_SUITE_P(Providers, AccountLookupTest, ::testing::Values(Provider::Sqlite, Provider::Postgres),
                         kProviderName);

} // namespace
