/*
 * Checks table registration and start-up through OpenTables, on both providers. seedCompany builds
 * a fresh store with a COMMON row of the chosen store type and then drops the database object, so
 * OpenTables must build its own. The tests check which table slots each store type registers and
 * creates, the seeding of TenderTypes, the refusal to start on an empty company table, a one-time
 * column rename in Names, and that every table definition's create text runs. SqlQuote is checked
 * on its own.
 */
#include "db/record_ops.h"
#include "db/table_registry.h"
#include "db_fixture.h"
#include "tables/common_table.h"
#include "tables/names_table.h"
#include "tables/table_catalog.h"
#include "tables/tender_types_table.h"

namespace zol::test {
namespace {

class RegistryTest : public StoreDatabaseTest {
protected:
    // A fresh store database whose company record has the given store type, and the
    // per-user store pointing at it; the program state has no database object yet.
    void seedCompany(const QString& storeType, bool withRow = true)
    {
        useFreshDatabase();
        saveSettings();
        state->database = std::make_unique<Database>(dialogs, settings);
        state->headOffice = false;
        ASSERT_TRUE(db().ConnectDatabase()) << db().lastError().text.toStdString();
        ASSERT_TRUE(RegisterTable(db(), table::Common, *tableDefinition(table::Common), folder.path()));
        if (withRow) {
            RecordBuffer& c = db().buffer(table::Common);
            c.clear();
            // StoreNumber 3 and the given MultiStore value make up the company row that OpenTables
            // reads.
            c.setInt16(common_column::StoreNumber, 3);
            c.setText(common_column::MultiStore, storeType);
            ASSERT_TRUE(RecordOp(db(), table::Common, op::Insert, 0)) << db().lastError().text.toStdString();
        }
        // Dropping the object leaves OpenTables to create its own.
        state->database.reset();
    }
};

TEST_P(RegistryTest, StartUpRegistersAndCreatesTheTablesOfTheStoreType)
{
    struct Case {
        QString storeType;
        bool headOffice;
        short tableCount;
        QStringList sqlNames;  // tables 0 to 9; empty: not registered
    };
    // The slot names for a plain store; slots 7 to 9 are not registered.
    const QStringList store{"COMMON", "SALESHEAD3", "Names", "TenderTypes", "SALESITEM3",
                            "NameAdditionalInfo", "AIDEF", "", "", ""};
    QStringList networked = store;
    // The networked store adds slot 7, and the head office adds slots 8 and 9 on top of that.
    networked[7] = QStringLiteral("ConsolidatedSales");
    QStringList headOffice = networked;
    headOffice[8] = QStringLiteral("SALESHUBHEAD");
    headOffice[9] = QStringLiteral("SALEHUBITEM");
    // Upper and lower case h both mean head office, S gives the networked set and a blank gives
    // the plain one; for example, H registers 10 tables and a blank registers 7.
    const QList<Case> cases = {
        {QStringLiteral("S"), false, 8, networked},
        {QStringLiteral("H"), true, 10, headOffice},
        {QStringLiteral("h"), true, 10, headOffice},
        {QStringLiteral(" "), false, 7, store},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storeType.toStdString());
        seedCompany(c.storeType);
        // The dialog texts are streamed so that a failed start shows its messages.
        ASSERT_TRUE(OpenTables(*state)) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(state->headOffice, c.headOffice);
        EXPECT_EQ(db().tableCount, c.tableCount);
        for (short t = 0; t < Database::kTableSlots; ++t) {
            EXPECT_EQ(db().tableInfo(t).SqlName, c.sqlNames[t]) << t;
            if (!c.sqlNames[t].isEmpty()) {
                EXPECT_TRUE(TableExists(db(), c.sqlNames[t])) << t;
            }
        }
        for (short t = 1; t <= 6; ++t)
            EXPECT_TRUE(OpenTable(*state, t)) << t;
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    }
}

TEST_P(RegistryTest, ANewTenderTableGetsTheTenStandardRows)
{
    // A null store type gives the plain store, which includes TenderTypes.
    seedCompany(QString());
    ASSERT_TRUE(OpenTables(*state));
    const StatementResult ids = db().ExecuteStatement(QStringLiteral("SELECT TenderID FROM TenderTypes ORDER BY TenderID"));
    ASSERT_TRUE(ids.ok);
    RecordSet rows = ids.rows;
    QList<int> found;
    for (; !rows.eof(); rows.moveNext())
        found.append(rows.value(0).toInt());
    EXPECT_EQ(found, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    RecordBuffer& tender = db().buffer(table::TenderTypes);
    tender.setInt16(tender_types_column::TenderID, 8);
    ASSERT_TRUE(RecordOp(db(), table::TenderTypes, op::Equal, 0));
    // Description is padded to 20 characters: 15 of text and five blanks.
    EXPECT_EQ(tender.text(tender_types_column::Description), QStringLiteral("Layaway Account     "));

    // A second start finds the table and adds nothing.
    state->database.reset();
    ASSERT_TRUE(OpenTables(*state));
    const StatementResult count = db().ExecuteStatement(QStringLiteral("SELECT COUNT(*) FROM TenderTypes"));
    EXPECT_EQ(count.rows.value(0).toInt(), 10);
}

TEST_P(RegistryTest, AnEmptyCompanyTableStopsTheStart)
{
    // No company row is inserted.
    seedCompany(QString(), false);
    EXPECT_FALSE(OpenTables(*state));
    // COMMON exists from seeding, while Names was never created, so the start stopped before the
    // other tables.
    EXPECT_TRUE(TableExists(db(), QStringLiteral("COMMON")));
    EXPECT_FALSE(TableExists(db(), QStringLiteral("Names")));
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("The company record could not be read")));
}

TEST_P(RegistryTest, AnOldNamesTableHasItsLayawayColumnRenamedOnce)
{
    TableInfo& row = db().tableInfo(table::Names);
    row.SqlName = QStringLiteral("Names");
    // Builds the Names table from the current definition but with the old column name
    // ConSalesTotal.
    row.CreateSql = namesTableDef().createSql(QStringLiteral("Names"));
    row.CreateSql.replace(QStringLiteral("LayawayBalance"), QStringLiteral("ConSalesTotal"));
    ASSERT_TRUE(CreateTable(db(), table::Names)) << db().lastError().text.toStdString();
    ASSERT_TRUE(db().ExecuteStatement(QStringLiteral("INSERT INTO Names (NameID, ARCode, ConSalesTotal) VALUES (?, ?, ?)"),
                                      {1, QStringLiteral("E1"), 55}).ok);

    ASSERT_TRUE(RegisterTable(db(), table::Names, namesTableDef(), folder.path())) << db().lastError().text.toStdString();
    // The first registration renamed the column: LayawayBalance reads as a zero amount, not the 55
    // stored under the old name, and ConSalesTotal no longer exists.
    StatementResult layaway = db().ExecuteStatement(QStringLiteral("SELECT LayawayBalance FROM Names"));
    ASSERT_TRUE(layaway.ok) << layaway.error.text.toStdString();
    EXPECT_EQ(RecordBuffer::normalise({"x", ColumnType::Decimal, 0}, layaway.rows.value(0)),
              RecordBuffer::Field(Currency()));
    EXPECT_FALSE(db().ExecuteStatement(QStringLiteral("SELECT ConSalesTotal FROM Names")).ok);

    // The next start: the rename fails quietly and no balance is touched.
    ASSERT_TRUE(db().ExecuteStatement(QStringLiteral("UPDATE Names SET LayawayBalance = 7")).ok);
    // The rename is tried again and fails without an error reaching the caller, so the balance of
    // 7 stays.
    ASSERT_TRUE(RegisterTable(db(), table::Names, namesTableDef(), folder.path()));
    layaway = db().ExecuteStatement(QStringLiteral("SELECT LayawayBalance FROM Names"));
    EXPECT_EQ(RecordBuffer::normalise({"x", ColumnType::Decimal, 0}, layaway.rows.value(0)),
              RecordBuffer::Field(Currency::fromWhole(7)));
}

TEST_P(RegistryTest, TheTranslatedCreateTextsOfEveryTableRun)
{
    // Every slot from 0 up to kTableSlots must have a definition whose create text runs on the
    // current provider and whose table then opens.
    for (short t = 0; t < Database::kTableSlots; ++t) {
        SCOPED_TRACE(t);
        const TableDef* def = tableDefinition(t);
        ASSERT_NE(def, nullptr);
        ASSERT_TRUE(RegisterTable(db(), t, *def, folder.path(), QStringLiteral("1")))
            << db().lastError().text.toStdString();
        EXPECT_TRUE(OpenTable(db(), t));
    }
}

TEST(SqlQuoteTest, DoublesBlanksOrKeeps)
{
    // true doubles an apostrophe and false replaces it with a blank; a text that is already
    // doubled is left as it is.
    EXPECT_EQ(SqlQuote(QStringLiteral("O'Brien"), true), QStringLiteral("O''Brien"));
    EXPECT_EQ(SqlQuote(QStringLiteral("O'Brien"), false), QStringLiteral("O Brien"));
    EXPECT_EQ(SqlQuote(QStringLiteral("O''Brien"), true), QStringLiteral("O''Brien"));
    // A text holding a NUL comes back as blanks of the same length, four here, with the apostrophe
    // blanked too.
    EXPECT_EQ(SqlQuote(QString::fromUtf16(u"A\0B'", 4), true), QStringLiteral("    "));
}

INSTANTIATE_TEST_SUITE_P(Providers, RegistryTest, ::testing::Values(Provider::Sqlite, Provider::Postgres),
                         providerLabel);

} // namespace
} // namespace zol::test
