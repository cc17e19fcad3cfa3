/*
 * Tests table registration and record access on SQLite stores. The SqliteStore fixture creates an
 * empty store file and opens a Database on it, and open() can start more Databases on the same
 * file to stand for later program starts. The tests cover the Names column migration, the default
 * TenderTypes rows, key lookups and walks through RecordOp, CompanyRecord's reading of MultiStore,
 * and whether every table number from 0 to 9 is created with its indexes and accepts a blank row.
 * A test registers a table, and usually opens it, before it uses that table's buffer.
 */
#include "db/database.h"
#include "db/record_ops.h"
#include "db/table_registry.h"
#include "platform/scripted_dialogs.h"
#include "tables/common_table.h"
#include "tables/names_table.h"
#include "tables/table_catalog.h"
#include "tables/tender_types_table.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

using namespace zol;

namespace {

// A SQLite store in a temporary folder. Each Database opened on it is one start of the program.
class SqliteStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // An empty file is an empty SQLite database; the store must exist before it is opened.
        QFile file(sqliteDatabaseFile(dir_.path(), QStringLiteral("store")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // db_ stands for the first start; tests that need a restart call open() again.
        db_ = open();
    }

    std::unique_ptr<Database> open()
    {
        ConnectionSettings settings;
        settings.provider = Provider::Sqlite;
        // For SQLite, Server holds the folder and DBName the base name, the same pair
        // sqliteDatabaseFile was given in SetUp.
        settings.Server = dir_.path();
        settings.DBName = QStringLiteral("store");
        auto db = std::make_unique<Database>(dialogs_, settings);
        EXPECT_TRUE(db->ConnectDatabase()) << db->lastError().text.toStdString();
        return db;
    }

    bool registerTable(Database& db, short number, const QString& storeNumber = {})
    {
        // The EXPECT below already names the table number, and the result is returned so callers
        // can also ASSERT on it.
        const bool ok = RegisterTable(db, number, *tableDefinition(number), dir_.path(),
                                      storeNumber);
        EXPECT_TRUE(ok) << number << " " << db.lastError().text.toStdString();
        return ok;
    }

    StatementResult run(Database& db, const QString& sql, const QVariantList& binds = {})
    {
        StatementResult result = db.ExecuteStatement(sql, binds);
        // The failure message names the SQL text, because many statements share this helper.
        EXPECT_TRUE(result.ok) << sql.toStdString() << ": " << result.error.text.toStdString();
        return result;
    }

    // The first field of every row a query returns, as text.
    QStringList column(Database& db, const QString& sql)
    {
        StatementResult result = run(db, sql);
        QStringList values;
        for (result.rows.moveFirst(); !result.rows.eof(); result.rows.moveNext())
            values << result.rows.value(0).toString();
        return values;
    }

    QTemporaryDir dir_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<Database> db_;
};

using NamesTable = SqliteStore;
using TenderTypesTable = SqliteStore;
using CommonTable = SqliteStore;
using EveryTable = SqliteStore;

// Money as the driver hands it back, compared in cents.
qint64 cents(const QString& text)
{
    // Rounding absorbs binary error: "0.07" times 100 is 7.000000000000001, which becomes 7, and
    // "12.5" becomes 1250.
    return qRound64(text.toDouble() * 100);
}

} // namespace

TEST_F(NamesTable, OldConSalesTotalColumnBecomesLayawayBalanceAtZeroOnce)
{
    // A Names table of an older program, with ConSalesTotal where LayawayBalance now stands.
    QString oldCreate = namesTableDef().createSql(QStringLiteral("Names"));
    // Renaming LayawayBalance to ConSalesTotal in the current create statement builds the older
    // layout, bypassing registration so that no migration runs.
    oldCreate.replace(QStringLiteral("LayawayBalance"), QStringLiteral("ConSalesTotal"));
    QSqlQuery create(db_->connection());
    ASSERT_TRUE(create.exec(db_->dialect().createTableSql(oldCreate)))
        << create.lastError().text().toStdString();
    // Both rows hold 12.50 in the old column, so a copied value would show up as 1250 cents
    // instead of 0.
    for (int id : {1, 2})
        run(*db_, QStringLiteral("INSERT INTO Names (NameID, ARCode, ConSalesTotal) VALUES (?, ?, ?)"),
            {id, QStringLiteral("A%1").arg(id), QStringLiteral("12.50")});

    // Registration turns ConSalesTotal into LayawayBalance; both balances must then read zero.
    ASSERT_TRUE(registerTable(*db_, table::Names));
    const QStringList reset =
        column(*db_, QStringLiteral("SELECT LayawayBalance FROM Names ORDER BY NameID"));
    ASSERT_EQ(reset.size(), 2);
    for (const QString& balance : reset)
        EXPECT_EQ(cents(balance), 0);

    // A balance written since then survives the next start: the rename fails, nothing is reset.
    run(*db_, QStringLiteral("UPDATE Names SET LayawayBalance = 7 WHERE NameID = 2"));
    // On the second start the column already exists, so the balance of 7 must survive as 700 cents
    // while row 1 stays at 0.
    auto nextStart = open();
    ASSERT_TRUE(registerTable(*nextStart, table::Names));
    const QStringList balances =
        column(*nextStart, QStringLiteral("SELECT LayawayBalance FROM Names ORDER BY NameID"));
    ASSERT_EQ(balances.size(), 2);
    EXPECT_EQ(cents(balances[0]), 0);
    EXPECT_EQ(cents(balances[1]), 700);
}

TEST_F(NamesTable, ReadLastAccountFindsTheHighestNameId)
{
    ASSERT_TRUE(registerTable(*db_, table::Names));
    ASSERT_TRUE(OpenTable(*db_, table::Names));
    RecordBuffer& names = db_->buffer(table::Names);

    names.setText(names_column::ARCode, QStringLiteral("UNCHANGED"));
    // With the table still empty, ReadLastAccount must fail without touching the buffer, so the
    // marker text remains.
    EXPECT_FALSE(ReadLastAccount(*db_));
    EXPECT_EQ(names.text(names_column::ARCode).trimmed(), QStringLiteral("UNCHANGED"));

    // The ids are inserted out of order, so the highest id (11) is not the last one inserted.
    for (int id : {4, 11, 7}) {
        ClearNamesBuffer(*db_);
        names.setInt32(names_column::NameID, id);
        names.setText(names_column::ARCode, QStringLiteral("A%1").arg(id));
        ASSERT_TRUE(Insert(*db_, table::Names)) << db_->lastError().text.toStdString();
    }
    ClearNamesBuffer(*db_);
    // A cleared buffer holds ARCode as 15 blanks, and text read back is padded to that width,
    // hence leftJustified(15).
    EXPECT_EQ(names.text(names_column::ARCode), QString(15, QLatin1Char(' ')));
    ASSERT_TRUE(ReadLastAccount(*db_)) << db_->lastError().text.toStdString();
    EXPECT_EQ(names.int32(names_column::NameID), 11);
    EXPECT_EQ(names.text(names_column::ARCode), QStringLiteral("A11").leftJustified(15));
}

// The buffer is never quoted in place: an apostrophe is stored and found as it is.
TEST_F(NamesTable, AccountWithApostropheIsStoredAndFoundUnchanged)
{
    ASSERT_TRUE(registerTable(*db_, table::Names));
    ASSERT_TRUE(OpenTable(*db_, table::Names));
    RecordBuffer& names = db_->buffer(table::Names);
    ClearNamesBuffer(*db_);
    names.setInt32(names_column::NameID, 1);
    names.setText(names_column::ARCode, QStringLiteral("O'BRIEN"));
    names.setText(names_column::LASTNAME, QStringLiteral("O'Brien"));
    ASSERT_TRUE(Insert(*db_, table::Names)) << db_->lastError().text.toStdString();
    // After Insert the buffer still holds the apostrophe unescaped, padded to the column width.
    EXPECT_EQ(names.text(names_column::LASTNAME), QStringLiteral("O'Brien").leftJustified(15));

    ClearNamesBuffer(*db_);
    // Only ARCode is set before the Equal lookup on key 1, and the row must come back through it.
    names.setText(names_column::ARCode, QStringLiteral("O'BRIEN"));
    ASSERT_TRUE(RecordOp(*db_, table::Names, op::Equal, 1)) << db_->lastError().text.toStdString();
    EXPECT_EQ(names.text(names_column::LASTNAME).trimmed(), QStringLiteral("O'Brien"));
    EXPECT_EQ(column(*db_, QStringLiteral("SELECT LASTNAME FROM Names")).value(0).trimmed(),
              QStringLiteral("O'Brien"));
}

// Key 6 follows its index: city, then last name, then first name.
TEST_F(NamesTable, CityKeyWalksByCityLastAndFirstName)
{
    ASSERT_TRUE(registerTable(*db_, table::Names));
    ASSERT_TRUE(OpenTable(*db_, table::Names));
    RecordBuffer& names = db_->buffer(table::Names);
    struct Row {
        int id;
        const char *city, *last, *first;
    } rows[] = {{1, "Zurich", "Adams", "Al"}, {2, "Bern", "Meier", "Zoe"},
                {3, "Bern", "Meier", "Anna"}, {4, "Bern", "Keller", "Max"}};
    for (const Row& row : rows) {
        ClearNamesBuffer(*db_);
        names.setInt32(names_column::NameID, row.id);
        names.setText(names_column::ARCode, QStringLiteral("A%1").arg(row.id));
        names.setText(names_column::CITY, QString::fromLatin1(row.city));
        names.setText(names_column::LASTNAME, QString::fromLatin1(row.last));
        names.setText(names_column::FIRSTNAME, QString::fromLatin1(row.first));
        ASSERT_TRUE(Insert(*db_, table::Names)) << db_->lastError().text.toStdString();
    }
    QList<int> order;
    bool found = RecordOp(*db_, table::Names, op::GetFirst, 6);
    // The cap of 10 ends the loop even if GetNext keeps succeeding.
    while (found && order.size() < 10) {
        order << names.int32(names_column::NameID);
        found = RecordOp(*db_, table::Names, op::GetNext, 6);
    }
    EXPECT_EQ(order, QList<int>({4, 3, 2, 1}));
}

TEST_F(TenderTypesTable, NewTableGetsTheTenStandardTendersOnce)
{
    ASSERT_TRUE(registerTable(*db_, table::TenderTypes));
    const QStringList expected = {
        "0|On Account|0|N|N",  "1|Cash|1|N|Y",     "2|Check|2|N|N",
        "3|Master Card|3|N|N", "4|Visa|3|N|N",     "5|Discover|3|N|N",
        "6|AMEX|3|N|N",        "7|Debit|4|N|N",    "8|Layaway Account|14|N|N",
        "9|Other Credit Card|3|N|N",
    };
    // || turns the numbers into text in SQLite, and RTRIM removes the padding of Description.
    const QString rowsSql = QStringLiteral(
        "SELECT TenderID || '|' || RTRIM(Description) || '|' || TenderType || '|' || EDC || "
        "'|' || Drawer FROM TenderTypes ORDER BY TenderID");
    EXPECT_EQ(column(*db_, rowsSql), expected);
    EXPECT_EQ(column(*db_, QStringLiteral("SELECT COUNT(*) FROM TenderTypes WHERE "
                                          "ExchangeRate = 0 AND TRIM(PrintReceipt) = ''")),
              QStringList({QStringLiteral("10")}));

    // A second registration on a new start must not add the ten rows again.
    auto nextStart = open();
    ASSERT_TRUE(registerTable(*nextStart, table::TenderTypes));
    EXPECT_EQ(column(*nextStart, QStringLiteral("SELECT COUNT(*) FROM TenderTypes")),
              QStringList({QStringLiteral("10")}));
}

TEST_F(TenderTypesTable, KeyZeroFindsTheLayawayTenderPadded)
{
    ASSERT_TRUE(registerTable(*db_, table::TenderTypes));
    ASSERT_TRUE(OpenTable(*db_, table::TenderTypes));
    RecordBuffer& tender = db_->buffer(table::TenderTypes);
    tender.setInt16(tender_types_column::TenderID, 8);
    ASSERT_TRUE(RecordOp(*db_, table::TenderTypes, op::Equal, 0));
    // "Layaway Account" has 15 characters; the buffer pads it with 5 blanks to 20.
    EXPECT_EQ(tender.text(tender_types_column::Description),
              QStringLiteral("Layaway Account     "));
    EXPECT_EQ(tender.int16(tender_types_column::TenderType), 14);
}

TEST(CompanyRecord, StoreTypeDecidesHeadOfficeAndConsolidatedHistory)
{
    struct Case {
        const char* multiStore;
        const char* type;
        bool headOffice, history;
    } cases[] = {{"H", "H", true, true},   {"h", "H", true, true},   {"S", "S", false, true},
                 {"s", "S", false, true},  {" ", "", false, false},  {"N", "N", false, false}};
    RecordBuffer buffer(commonTableDef().columns);
    // company is built once, and the test relies on it seeing every later setText on buffer.
    const CompanyRecord company(buffer);
    for (const Case& c : cases) {
        buffer.setText(common_column::MultiStore, QString::fromLatin1(c.multiStore));
        EXPECT_EQ(company.storeType().toStdString(), c.type) << c.multiStore;
        EXPECT_EQ(company.headOffice(), c.headOffice) << c.multiStore;
        EXPECT_EQ(company.keepsConsolidatedHistory(), c.history) << c.multiStore;
    }
}

TEST_F(CommonTable, CompanyRecordIsReadWithGetFirst)
{
    ASSERT_TRUE(registerTable(*db_, table::Common));
    ASSERT_TRUE(OpenTable(*db_, table::Common));
    // With no row yet, GetFirstAlt on key 0 must fail.
    EXPECT_FALSE(RecordOp(*db_, table::Common, op::GetFirstAlt, 0)) << "no company record yet";

    run(*db_, QStringLiteral("INSERT INTO COMMON (DupID, Cname, USEurope, StoreNumber, "
                             "MultiStore) VALUES (?, ?, ?, ?, ?)"),
        {QStringLiteral("1"), QStringLiteral("Corner Shop"), QStringLiteral("E"), 3,
         QStringLiteral("s")});
    ASSERT_TRUE(RecordOp(*db_, table::Common, op::GetFirstAlt, 0))
        << db_->lastError().text.toStdString();
    const CompanyRecord company(db_->buffer(table::Common));
    EXPECT_EQ(company.storeNumber(), 3);
    EXPECT_EQ(company.storeNumberText(), QStringLiteral("3"));
    EXPECT_EQ(company.companyName(), QStringLiteral("Corner Shop"));
    EXPECT_TRUE(company.dayFirst());
    EXPECT_EQ(company.storeType(), QStringLiteral("S"));
    EXPECT_FALSE(company.headOffice());
}

// Every table is created from its statements as the database takes them, and a row of
// blanks and zeros satisfies every NOT NULL column.
TEST_F(EveryTable, IsCreatedWithItsIndexesAndTakesABlankRow)
{
    for (short number = 0; number <= 9; ++number) {
        // The store number "3" appears in the expected names SALESHEAD3 and SALESITEM3.
        ASSERT_TRUE(registerTable(*db_, number, QStringLiteral("3")));
        ASSERT_TRUE(OpenTable(*db_, number)) << number;
    }
    const QStringList tables = db_->dialect().userTables(db_->connection());
    for (const char* name : {"COMMON", "SALESHEAD3", "Names", "TenderTypes", "SALESITEM3",
                             "NameAdditionalInfo", "AIDEF", "ConsolidatedSales",
                             "SALESHUBHEAD", "SALEHUBITEM"})
        EXPECT_TRUE(tables.contains(QString::fromLatin1(name), Qt::CaseInsensitive)) << name;
    // Indexes that SQLite builds itself for constraints have a NULL sql, so this counts only the
    // indexes created by statements.
    EXPECT_EQ(column(*db_, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                          "AND sql IS NOT NULL")),
              QStringList({QStringLiteral("44")}));

    for (short number = 0; number <= 9; ++number) {
        RecordBuffer& buffer = db_->buffer(number);
        buffer.clear();
        // The ten standard tenders already use ids 0 to 9, so a cleared buffer's id 0 would
        // collide with On Account; 99 is free.
        if (number == table::TenderTypes)
            buffer.setInt16(tender_types_column::TenderID, 99);
        EXPECT_TRUE(Insert(*db_, number)) << number << " " << db_->lastError().text.toStdString();
    }
    // A second definition with the same description breaks the unique index.
    RecordBuffer& definitions = db_->buffer(table::AIDefs);
    // Only column 0 changes from the blank row just inserted, so the new row repeats its blank
    // description.
    definitions.setInt16(0, 1);
    EXPECT_FALSE(Insert(*db_, table::AIDefs));
}
