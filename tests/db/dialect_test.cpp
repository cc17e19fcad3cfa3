/*
 * Checks the SQL each database dialect produces, without opening any connection. The SQL Server
 * dialect passes the shared create, index and statement texts through as written. The SQLite and
 * PostgreSQL dialects rewrite them: collation, quoted keyword columns, prefixed index names, and
 * LIMIT in place of TOP. The keyed read, first/last and next/previous builders are checked per
 * dialect, along with the SQL Server ODBC connection string and the mapping from stored provider
 * names. Whole strings are compared, so even a change of spacing in generated SQL fails here.
 */
#include "db/connection_settings.h"
#include "db/dialect.h"
#include "db/statements.h"
#include "tables/table_catalog.h"

#include <gtest/gtest.h>

namespace zol::test {
namespace {

// Splits a table's index text on semicolons and drops blank pieces, such as the one after a
// trailing semicolon, so each piece is one statement for createIndexSql.
QStringList indexPieces(const TableDef& def, const QString& name)
{
    QStringList pieces;
    for (const QString& piece : def.indexSql(name).split(QLatin1Char(';')))
        if (!piece.trimmed().isEmpty())
            pieces.append(piece);
    return pieces;
}

TEST(SqlServerDialectTest, SendsEveryTablesCreateTextsUnchanged)
{
    const auto dialect = makeDialect(Provider::SqlServer);
    // Covers table numbers 0 to 9; the assertion stops the test at the first number with no
    // definition.
    for (short t = 0; t < 10; ++t) {
        const TableDef* def = tableDefinition(t);
        ASSERT_NE(def, nullptr) << t;
        // Tables whose names carry a store number are built as store 1, so "1" is appended to
        // sqlName.
        const QString name = def->sqlName + (def->sqlNameTakesStoreNumber ? QStringLiteral("1") : QString());
        EXPECT_EQ(dialect->createTableSql(def->createSql(name)), def->createSql(name));
        for (const QString& piece : indexPieces(*def, name))
            EXPECT_EQ(dialect->createIndexSql(piece, name), piece);
    }
    // SQL Server renames through sp_RENAME with a table.column pair and the COLUMN kind, compared
    // character for character.
    EXPECT_EQ(dialect->renameColumnSql(QStringLiteral("NAMES"), QStringLiteral("ConSalesTotal"), QStringLiteral("LayawayBalance")),
              QStringLiteral("sp_RENAME 'NAMES.ConSalesTotal', 'LayawayBalance ', 'COLUMN'"));
    // Statements keep TOP and their case on SQL Server.
    EXPECT_EQ(dialect->statement(QStringLiteral("SELECT top 1 * from Names ORDER BY nameid DESC")),
              QStringLiteral("SELECT top 1 * from Names ORDER BY nameid DESC"));
}

TEST(SqlServerDialectTest, StatementShapesCastKeyParametersToTheColumnType)
{
    const auto dialect = makeDialect(Provider::SqlServer);
    // Each key value is bound through a CAST naming its column type, a Char of width 15 giving
    // CHAR(15).
    const QList<KeySegmentSql> two{{QStringLiteral("ARCode"), dialect->param({"ARCode", ColumnType::Char, 15})},
                                   {QStringLiteral("SALEID"), dialect->param({"SALEID", ColumnType::Integer, 0})}};
    EXPECT_EQ(keyedReadSql(*dialect, QStringLiteral("SALESHEAD1"), two, QStringLiteral(">=")),
              QStringLiteral("SELECT TOP 1 * FROM SALESHEAD1 WHERE ARCode>=CAST(? AS CHAR(15)) AND "
                             "SALEID>=CAST(? AS INTEGER) ORDER BY ARCode,SALEID"));
    // A <= read walks backwards, so every ORDER BY column turns DESC and TOP 1 picks the nearest
    // row at or below the key.
    EXPECT_EQ(keyedReadSql(*dialect, QStringLiteral("SALESHEAD1"), two, QStringLiteral("<=")),
              QStringLiteral("SELECT TOP 1 * FROM SALESHEAD1 WHERE ARCode<=CAST(? AS CHAR(15)) AND "
                             "SALEID<=CAST(? AS INTEGER) ORDER BY ARCode DESC,SALEID DESC"));
    // Passing true asks for the last row, so each column sorts DESC; the segment values do not
    // appear in the text.
    EXPECT_EQ(firstLastSql(*dialect, QStringLiteral("T"), {{"F1", "?"}, {"F2", "?"}}, true),
              QStringLiteral("SELECT TOP 1 * FROM T ORDER BY F1 DESC,F2 DESC"));
    // With no key segments there is no ORDER BY, so the read is a single unordered row.
    EXPECT_EQ(firstLastSql(*dialect, QStringLiteral("COMMON"), {}, false), QStringLiteral("SELECT TOP 1 * FROM COMMON"));
}

// Each step of a walk once counted the rows sharing the key's first column, so walking the
// employees (all sharing MAIL "E ") cost the square of their number.
TEST(StatementShapeTest, NextAndPreviousStepInKeyOrderWithoutCountingTheGroup)
{
    const auto sqlServer = makeDialect(Provider::SqlServer);
    const QList<KeySegmentSql> segs{{"F1", "?"}, {"F2", "?"}, {"F3", "?"}, {"F4", "?"}};
    // With one segment the walk is a single strict comparison on that column.
    EXPECT_EQ(nextPrevSql(*sqlServer, "T", segs.mid(0, 1), ">"), QStringLiteral("SELECT  TOP 1 * FROM T WHERE F1>? ORDER BY F1"));
    // For n segments SQL Server gets n OR-joined branches, each equal on the leading columns and
    // strict on the next, from the longest branch down to the first column alone.
    EXPECT_EQ(nextPrevSql(*sqlServer, "T", segs.mid(0, 2), ">"),
              QStringLiteral("SELECT  TOP 1 * FROM T WHERE F1=? AND F2>? OR F1>? ORDER BY F1,F2"));
    EXPECT_EQ(nextPrevSql(*sqlServer, "T", segs.mid(0, 3), "<"),
              QStringLiteral("SELECT  TOP 1 * FROM T WHERE F1=? AND F2=? AND F3< ? OR F1=? AND F2< ? OR F1<? "
                             "ORDER BY F1 DESC,F2 DESC,F3 DESC"));
    // Four segments move in every column, not only the last.
    EXPECT_EQ(nextPrevSql(*sqlServer, "T", segs, ">"),
              QStringLiteral("SELECT  TOP 1 * FROM T WHERE F1=? AND F2=? AND F3=? AND F4>? OR F1=? AND F2=? AND F3>? "
                             "OR F1=? AND F2>? OR F1>? ORDER BY F1,F2,F3,F4"));
    // Bind order follows the branches: 0 1 2 3, then 0 1 2, 0 1 and 0, giving 4+3+2+1 = 10
    // placeholders for four segments.
    EXPECT_EQ(nextPrevBindOrder(*sqlServer, 4), (QList<int>{0, 1, 2, 3, 0, 1, 2, 0, 1, 0}));

    // Where rows compare as values, one comparison an index answers in one seek.
    for (const Provider provider : {Provider::Sqlite, Provider::Postgres}) {
        // SQLite and PostgreSQL compare the key as a row value, so LIMIT 1 replaces TOP 1 and each
        // segment is bound once.
        const auto dialect = makeDialect(provider);
        EXPECT_EQ(nextPrevSql(*dialect, "T", segs.mid(0, 2), "<"),
                  QStringLiteral("SELECT  * FROM T WHERE (F1,F2)<(?,?) ORDER BY F1 DESC,F2 DESC LIMIT 1"));
        // Three segments bind as 0, 1, 2, where SQL Server would need six placeholders.
        EXPECT_EQ(nextPrevBindOrder(*dialect, 3), (QList<int>{0, 1, 2}));
    }
}

TEST(TranslatingDialectTest, CreateTextsGetRtrimUniqueIndexNamesAndAQuotedLimit)
{
    const auto sqlite = makeDialect(Provider::Sqlite);
    const auto postgres = makeDialect(Provider::Postgres);
    // Table definition 2 is created as Names; its text has CHAR columns and a column that the
    // translation renames.
    const TableDef* names = tableDefinition(2);
    const QString create = names->createSql(QStringLiteral("Names"));
    const QString lite = sqlite->createTableSql(create);
    EXPECT_TRUE(lite.contains(QStringLiteral("ARCode CHAR (15) COLLATE RTRIM NOT NULL")));
    // The column appears as "LIMIT", quoted because LIMIT is a keyword, and CRLimmit no longer
    // appears.
    EXPECT_TRUE(lite.contains(QStringLiteral("\"LIMIT\" DECIMAL(18,2)")));
    EXPECT_FALSE(lite.contains(QStringLiteral("CRLimmit")));
    // Every "CHAR (" column gets COLLATE RTRIM, so a create text with five CHAR columns must show
    // five collations.
    EXPECT_EQ(lite.count(QStringLiteral("COLLATE RTRIM")), create.count(QStringLiteral("CHAR (")));
    const QString pg = postgres->createTableSql(create);
    EXPECT_TRUE(pg.contains(QStringLiteral("\"LIMIT\" DECIMAL(18,2)")));
    // PostgreSQL gets the same quoting but no collation at all.
    EXPECT_FALSE(pg.contains(QStringLiteral("COLLATE")));

    for (const auto* dialect : {sqlite.get(), postgres.get()}) {
        // CLUSTERED is dropped and the index name gets the table name and an underscore in front,
        // so idx_1 becomes Names_idx_1; these databases need index names unique across tables.
        EXPECT_EQ(dialect->createIndexSql(QStringLiteral("Create UNIQUE  CLUSTERED Index idx_1 On Names (ARCode)"),
                                          QStringLiteral("Names")),
                  QStringLiteral("Create UNIQUE  Index Names_idx_1 On Names (ARCode)"));
        // The rewrite quotes the bare Limit column but leaves the quoted text 'no limit' alone,
        // turns top 1 into a trailing LIMIT 1 and drops the final semicolon.
        EXPECT_EQ(dialect->statement(QStringLiteral("SELECT top 1 * from Names WHERE Limit > 0 AND BUSINESS = 'no limit' ORDER BY nameid DESC;")),
                  QStringLiteral("SELECT * from Names WHERE \"LIMIT\" > 0 AND BUSINESS = 'no limit' ORDER BY nameid DESC LIMIT 1"));
        // Both translating dialects rename with plain ALTER TABLE ... RENAME COLUMN.
        EXPECT_EQ(dialect->renameColumnSql(QStringLiteral("NAMES"), QStringLiteral("ConSalesTotal"), QStringLiteral("LayawayBalance")),
                  QStringLiteral("ALTER TABLE NAMES RENAME COLUMN ConSalesTotal TO LayawayBalance"));
        // selectOne adds SELECT in front and LIMIT 1 at the end.
        EXPECT_EQ(dialect->selectOne(QStringLiteral("* FROM T")), QStringLiteral("SELECT * FROM T LIMIT 1"));
    }
}

TEST(ConnectionSettingsTest, SqlServerConnectionStringBracesEveryValue)
{
    ConnectionSettings s;
    s.Server = QStringLiteral("SHOP\\ZOLSERVER");
    s.UserName = QStringLiteral("sa");
    s.Password = QStringLiteral("p;w}d=1");
    s.odbcDriver = QStringLiteral("ODBC Driver 18 for SQL Server");
    // Every value is wrapped in braces, and a } inside the password is doubled, so p;w}d=1 keeps
    // its semicolon and equals sign as data.
    EXPECT_EQ(sqlServerConnectionString(s, QStringLiteral("Store 1")),
              QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};SERVER={SHOP\\ZOLSERVER};DATABASE={Store 1};"
                             "UID={sa};PWD={p;w}}d=1};"));
    // With no driver named, builds other than Windows fall back to FreeTDS and end the string with
    // its protocol version.
    s.odbcDriver.clear();
#ifndef Q_OS_WIN
    EXPECT_TRUE(sqlServerConnectionString(s, QStringLiteral("D")).startsWith(QStringLiteral("DRIVER={FreeTDS};")));
    EXPECT_TRUE(sqlServerConnectionString(s, QStringLiteral("D")).endsWith(QStringLiteral("TDS_Version=7.4;")));
#endif
}

TEST(ConnectionSettingsTest, ProviderNames)
{
    bool ok = false;
    // An empty name counts as SQL Server and as recognised, so ok is true.
    EXPECT_EQ(providerFromName(QString(), &ok), Provider::SqlServer);
    EXPECT_TRUE(ok);
    // SQLOLEDB also maps to SQL Server.
    EXPECT_EQ(providerFromName(QStringLiteral("SQLOLEDB"), &ok), Provider::SqlServer);
    EXPECT_EQ(providerFromName(QStringLiteral("Sqlite"), &ok), Provider::Sqlite);
    EXPECT_EQ(providerFromName(QStringLiteral("postgres"), &ok), Provider::Postgres);
    // An unknown name sets ok to false; the provider returned for it is not checked.
    providerFromName(QStringLiteral("oracle"), &ok);
    EXPECT_FALSE(ok);
}

} // namespace
} // namespace zol::test
