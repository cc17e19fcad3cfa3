/*
 * Checks on SQLite and PostgreSQL that keyed reads on the Names table follow the full key order
 * rather than the order rows were written. SetUp writes three accounts with one BUSINESS value and
 * their ARCodes out of order. The test positions with GreaterOrEqual, walks on with GetNext, then
 * positions again with LessOrEqual, reading ARCode through a trimming helper each time.
 */
#include "db/record_ops.h"
#include "support/store_fixture.h"
#include "tables/names_table.h"

using namespace zol;
using namespace zol::testing;

namespace {

struct KeyedReadOrderTest : StoreFixture, ::testing::WithParamInterface<Provider> {
    void SetUp() override
    {
        provider = GetParam();
        makeStore();
        // Three accounts share the first key column; written out of key order.
        for (const char* code : {"Z9", "E01", "A9"}) {
            AccountSeed account;
            account.arCode = QString::fromLatin1(code);
            account.business = QStringLiteral("1001");
            account.mail = QStringLiteral("  ");
            ASSERT_TRUE(AddAccount(db(), account));
        }
        // With statistics PostgreSQL sorts a small table by a scan instead of walking the index.
        if (provider == Provider::Postgres) {
            ASSERT_TRUE(db().ExecuteStatement(QStringLiteral("ANALYZE Names")).ok);
        }
    }

    // ARCode comes back padded to its column width, so it is trimmed before it is compared.
    QString arCode() { return db().buffer(table::Names).text(names_column::ARCode).trimmed(); }
};

} // namespace

TEST_P(KeyedReadOrderTest, AKeyedReadTakesTheFirstRowInFullKeyOrderAndAWalkMissesNone)
{
    RecordBuffer& names = db().buffer(table::Names);
    ClearNamesBuffer(db());
    names.setText(names_column::BUSINESS, QStringLiteral("1001"));
    // ARCode was cleared, so its blank value sorts below A9 and the read lands on the lowest of
    // the three rows.
    ASSERT_TRUE(RecordOp(db(), table::Names, op::GreaterOrEqual, 5));
    EXPECT_EQ(arCode(), QStringLiteral("A9"));
    ASSERT_TRUE(RecordOp(db(), table::Names, op::GetNext, 5));
    EXPECT_EQ(arCode(), QStringLiteral("E01"));
    ASSERT_TRUE(RecordOp(db(), table::Names, op::GetNext, 5));
    EXPECT_EQ(arCode(), QStringLiteral("Z9"));

    names.setText(names_column::BUSINESS, QStringLiteral("1001"));
    names.setText(names_column::ARCode, QStringLiteral("ZZ"));
    // ZZ sorts after Z9 because Z follows 9, so the last row at or below this key is Z9.
    ASSERT_TRUE(RecordOp(db(), table::Names, op::LessOrEqual, 5));
    EXPECT_EQ(arCode(), QStringLiteral("Z9"));
}

INSTANTIATE_TEST_SUITE_P(Providers, KeyedReadOrderTest, ::testing::Values(Provider::Sqlite, Provider::Postgres),
                         [](const ::testing::TestParamInfo<Provider>& info) {
                             return info.param == Provider::Postgres ? "PostgreSQL" : "SQLite";
                         });
