/*
 * Checks Database's write and read paths, which go past Qt's SQL driver, against the driver itself
 * on SQLite and PostgreSQL. The same values or statements are sent both ways, and the stored or
 * read results are compared as text. Two small helpers run a plain statement and collect the first
 * column of a select through the driver's connection. The parameterized tests cover the storage of
 * each value kind, changed-row counts and error text, transaction membership, row reading and
 * PostgreSQL column types. Plain tests cover PostgreSQL placeholder numbering and SqliteStatements
 * finalizing its statements so that a raw sqlite3 connection can close.
 */
#include "db/database.h"
#include "db/result_row.h"
#include "db/sqlite_statements.h"
#include "db_fixture.h"
#include "support/qt_printers.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace zol::test {

namespace {

using DatabaseWriteTest = StoreDatabaseTest;

// Runs the statement through the driver on the same connection; the EXPECT reports the statement
// and the driver's error, while the bool lets callers ASSERT on the result.
bool run(Database& db, const QString& statement)
{
    QSqlQuery query(db.connection());
    const bool ok = query.exec(statement);
    EXPECT_TRUE(ok) << statement.toStdString() << ": " << query.lastError().text().toStdString();
    return ok;
}

// Reads column 0 of every row as text; a failing select yields an empty list and a failed
// expectation.
QStringList column(Database& db, const QString& select)
{
    QStringList values;
    QSqlQuery query(db.connection());
    EXPECT_TRUE(query.exec(select)) << query.lastError().text().toStdString();
    while (query.next())
        values << query.value(0).toString();
    return values;
}

} // namespace

// On SQLite a write goes past Qt's driver: each kind of value must be stored exactly as the
// driver stores it (storage class and bytes), a null text as NULL, an empty text as ''.
TEST_P(DatabaseWriteTest, EveryKindOfValueIsStoredAsTheDriverStoresIt)
{
    if (GetParam() != Provider::Sqlite)
        GTEST_SKIP() << "storage classes are SQLite's";
    ASSERT_TRUE(run(db(), QStringLiteral("CREATE TABLE Kinds (Way TEXT, K INTEGER, V)")));
    // Mixes null variants, null and empty strings, padded and non-Latin text, integers up to 2^40,
    // doubles including an inexact sum, a bool, byte arrays with an embedded zero and empty, and
    // short and uint variants.
    const QVariantList values = {QVariant(),
                                 QVariant(QString()),
                                 QString(),
                                 QStringLiteral(""),
                                 QStringLiteral("  padded  "),
                                 QStringLiteral("Kr\u00f8ne \u20ac \U0001F600"),
                                 5,
                                 -7,
                                 qlonglong(1) << 40,
                                 1.25,
                                 0.1 + 0.2,
                                 true,
                                 QByteArray("x\0y", 3),
                                 QByteArray(),
                                 QVariant::fromValue<short>(7),
                                 QVariant::fromValue<uint>(4000000000u)};
    QSqlQuery driver(db().connection());
    ASSERT_TRUE(driver.prepare(QStringLiteral("INSERT INTO Kinds VALUES ('driver', ?, ?)")));
    for (int k = 0; k < values.size(); ++k) {
        // K is the list index, so the rows from both routes line up by K in the comparison below.
        driver.bindValue(0, k);
        driver.bindValue(1, values[k]);
        ASSERT_TRUE(driver.exec()) << driver.lastError().text().toStdString();
        ASSERT_TRUE(db().write(QStringLiteral("kinds"), [] { return QStringLiteral("INSERT INTO Kinds VALUES ('write', ?, ?)"); },
                               {k, values[k]}))
            << db().lastError().text.toStdString();
    }
    // typeof gives the storage class and quote gives the literal form, so both the class and the
    // exact bytes of each value are compared.
    const QString stored = QStringLiteral("SELECT K || ' ' || typeof(V) || ' ' || quote(V) FROM Kinds WHERE Way = '%1' ORDER BY K");
    const QStringList byDriver = column(db(), stored.arg(QStringLiteral("driver")));
    // Confirms the driver stored one row per value, so two equally empty results cannot pass as a
    // match.
    EXPECT_EQ(byDriver.size(), values.size());
    EXPECT_EQ(column(db(), stored.arg(QStringLiteral("write"))), byDriver);
}

// The rows a statement changed, and a failure reported as the driver reports it, whatever
// the provider.
TEST_P(DatabaseWriteTest, ChangedRowsAndFailuresAreReportedAsTheDriverReportsThem)
{
    ASSERT_TRUE(run(db(), QStringLiteral("CREATE TABLE Counted (K INTEGER PRIMARY KEY, V INTEGER)")));
    // Two rows per statement, so changed counts rows rather than statements.
    const auto insert = [] { return QStringLiteral("INSERT INTO Counted (K, V) VALUES (?, ?), (?, ?)"); };
    qint64 changed = -1;
    ASSERT_TRUE(db().write(QStringLiteral("counted insert"), insert, {1, 10, 2, 20}, &changed));
    EXPECT_EQ(changed, 2);
    // Only K=2 matches K >= 2, so one row changes and its V becomes 21.
    ASSERT_TRUE(db().write(QStringLiteral("counted update"), [] { return QStringLiteral("UPDATE Counted SET V = V + 1 WHERE K >= ?"); },
                           {2}, &changed));
    EXPECT_EQ(changed, 1);

    // A key taken already: the statement fails whole, with the driver's words and code.
    EXPECT_FALSE(db().write(QStringLiteral("counted insert"), insert, {3, 30, 1, 40}, &changed));
    const DbError written = db().lastError();
    QSqlQuery driver(db().connection());
    ASSERT_TRUE(driver.prepare(QStringLiteral("INSERT INTO Counted (K, V) VALUES (?, ?), (?, ?)")));
    for (int i = 0; const int value : {3, 30, 1, 40})
        driver.bindValue(i++, value);
    ASSERT_FALSE(driver.exec());
    // The driver's text is trimmed before comparing; the error number must match the driver's
    // native code exactly.
    EXPECT_EQ(written.text.toStdString(), driver.lastError().text().trimmed().toStdString());
    EXPECT_EQ(written.number, driver.lastError().nativeErrorCode());
    EXPECT_EQ(column(db(), QStringLiteral("SELECT K || '=' || V FROM Counted ORDER BY K")),
              (QStringList{QStringLiteral("1=10"), QStringLiteral("2=21")}));

    // A table that is not there reads as a missing table, as the driver's error does.
    EXPECT_FALSE(db().write(QStringLiteral("missing"), [] { return QStringLiteral("DELETE FROM NotThere"); }, {}));
    // isMissingTable is asked about lastSqlError, so write must keep a driver-style error object
    // and not only its text.
    EXPECT_TRUE(db().dialect().isMissingTable(db().lastSqlError())) << db().lastError().text.toStdString();
}

// A write is part of the transaction it runs in: rolled back with it, kept with its commit.
TEST_P(DatabaseWriteTest, WritesBelongToTheTransactionTheyRunIn)
{
    ASSERT_TRUE(run(db(), QStringLiteral("CREATE TABLE Held (K INTEGER)")));
    const auto insert = [] { return QStringLiteral("INSERT INTO Held (K) VALUES (?)"); };
    {
        // The outer guard is never committed, so leaving this block rolls back everything inside
        // it, including the inner write that was committed.
        TransactionGuard undone(db());
        ASSERT_TRUE(undone.active());
        ASSERT_TRUE(db().write(QStringLiteral("held"), insert, {1}));
        {
            // A guard started while another is active; its commit keeps 2 visible inside the outer
            // transaction.
            TransactionGuard kept(db());
            ASSERT_TRUE(db().write(QStringLiteral("held"), insert, {2}));
            ASSERT_TRUE(kept.commit());
        }
        {
            // Left without commit, so 3 is undone while 1 and 2 remain, as checked next.
            TransactionGuard dropped(db());
            ASSERT_TRUE(db().write(QStringLiteral("held"), insert, {3}));
        }
        EXPECT_EQ(column(db(), QStringLiteral("SELECT K FROM Held ORDER BY K")),
                  (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    }
    // After the outer rollback, none of 1, 2 or 3 is left.
    EXPECT_TRUE(column(db(), QStringLiteral("SELECT K FROM Held")).isEmpty());
    {
        TransactionGuard committed(db());
        ASSERT_TRUE(db().write(QStringLiteral("held"), insert, {4}));
        ASSERT_TRUE(committed.commit());
    }
    // Seen by another connection, and the statements let the connection close and open again.
    EXPECT_EQ(column(*secondConnection(), QStringLiteral("SELECT K FROM Held")), QStringList{QStringLiteral("4")});
    // The connection must close and reopen while write statements are held; the write made
    // afterwards lands next to 4.
    db().disconnect();
    ASSERT_TRUE(db().ConnectDatabase()) << db().lastError().text.toStdString();
    ASSERT_TRUE(db().write(QStringLiteral("held"), insert, {5}));
    EXPECT_EQ(column(db(), QStringLiteral("SELECT K FROM Held ORDER BY K")), (QStringList{QStringLiteral("4"), QStringLiteral("5")}));
}

// Rows read past Qt's driver must reach the program as the driver hands them on: the same
// column names and, value by value, the same type, nullness and contents.
TEST_P(DatabaseWriteTest, EveryValueIsReadAsTheDriverReadsIt)
{
    // Integer, bigint, real, varchar, char, decimal and binary columns; the binary type is named
    // per provider.
    ASSERT_TRUE(run(db(), QStringLiteral("CREATE TABLE Shown (K INTEGER, I BIGINT, R REAL, T VARCHAR(20), C CHAR(6), "
                                         "D DECIMAL(18,4), B %1)")
                              .arg(GetParam() == Provider::Sqlite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA"))));
    const auto insert = [] { return QStringLiteral("INSERT INTO Shown VALUES (?, ?, ?, ?, ?, ?, ?)"); };
    ASSERT_TRUE(db().write(QStringLiteral("shown"), insert,
                           {1, qlonglong(1) << 40, 2.5, QStringLiteral("Kr\u00f8ne \u20ac"), QStringLiteral("ab"), 12.3456,
                            QByteArray("x\0y", 3)}));
    ASSERT_TRUE(db().write(QStringLiteral("shown"), insert,
                           {2, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}));
    ASSERT_TRUE(db().write(QStringLiteral("shown"), insert,
                           {3, -7, 0.1 + 0.2, QStringLiteral(""), QStringLiteral("      "), -0.5, QByteArray()}));
    // Computed columns, one of them unnamed, check that the names and types of expressions match
    // too.
    const QString select = QStringLiteral("SELECT K, I, R, T, C, D, B, K * 2 AS Twice, T || 'x' FROM Shown ORDER BY K");

    QStringList byDriver;
    QSqlQuery driver(db().connection());
    // The reference query reads forward only with high numerical precision, so read's rows must
    // match the driver under those settings.
    driver.setForwardOnly(true);
    driver.setNumericalPrecisionPolicy(QSql::HighPrecision);
    ASSERT_TRUE(driver.exec(select)) << driver.lastError().text().toStdString();
    // Each cell becomes name, type name, text or null, and the hex of its bytes, so a difference
    // in type, nullness or contents changes the string.
    const auto shown = [](const ResultRow& row) {
        QStringList cells;
        for (int f = 0; f < row.count(); ++f) {
            const QVariant v = row.value(f);
            cells << QStringLiteral("%1=%2:%3:%4")
                         .arg(row.name(f), QString::fromLatin1(v.metaType().name()))
                         .arg(v.isNull() ? QStringLiteral("null") : v.toString())
                         .arg(QString::fromLatin1(v.toByteArray().toHex()));
        }
        return cells.join(QLatin1Char(' '));
    };
    // QueryRow wraps the driver's current row, so both routes go through the same shown function.
    while (driver.next())
        byDriver << shown(QueryRow(driver));
    EXPECT_EQ(byDriver.size(), 3);

    QStringList byRead;
    // The callback returns true to keep reading every row.
    ASSERT_TRUE(db().read(QStringLiteral("shown rows"), [&] { return select; }, {}, [&](const ResultRow& row) {
        byRead << shown(row);
        return true;
    })) << db().lastError().text.toStdString();
    EXPECT_EQ(byRead, byDriver);

    // A reader that stops early stops the statement, which runs again from the start.
    int seen = 0;
    // Returning false after the first row stops the read; seen reaching 2 over two reads shows the
    // second read starts again at the first row.
    const auto firstOnly = [&](const ResultRow&) {
        ++seen;
        return false;
    };
    ASSERT_TRUE(db().read(QStringLiteral("shown rows"), [&] { return select; }, {}, firstOnly));
    ASSERT_TRUE(db().read(QStringLiteral("shown rows"), [&] { return select; }, {}, firstOnly));
    EXPECT_EQ(seen, 2);
}

// On PostgreSQL a write goes past Qt's driver too: every value must reach each column type
// as the driver's literal would have put it there (quotes, backslashes and "?" in texts,
// doubles to their last digit, NULL and empty texts kept apart).
TEST_P(DatabaseWriteTest, EveryValueArrivesInEachColumnTypeAsTheDriverSendsIt)
{
    if (GetParam() != Provider::Postgres)
        GTEST_SKIP() << "SQLite's storage is checked value by value above";
    ASSERT_TRUE(run(db(), QStringLiteral("CREATE TABLE Sent (Way VARCHAR(6), K INTEGER, T TEXT, C CHAR(8), I INTEGER, "
                                         "B BIGINT, D DOUBLE PRECISION, N NUMERIC(18,4))")));
    // Six values per row, for T, C, I, B, D and N; K is put in front from the row index.
    const QList<QVariantList> rows = {
        {QStringLiteral("O'Brien \\ \"q\" ?"), QStringLiteral("ab"), 5, qlonglong(1) << 40, 0.1 + 0.2, QStringLiteral("12.3456")},
        {QString(), QString(), QVariant(), QVariant(), QVariant(), QVariant()},
        {QStringLiteral(""), QStringLiteral(""), -7, qlonglong(-1), 1e-300, QStringLiteral("-0.5000")},
        {QStringLiteral("Kr\u00f8ne \u20ac"), QStringLiteral("  x  "), 0, qlonglong(0), -2.5, QStringLiteral("0")},
    };
    // Way is spliced in as a literal, so the rows from the two routes stay apart in one table.
    const QString insert = QStringLiteral("INSERT INTO Sent VALUES ('%1', ?, ?, ?, ?, ?, ?, ?)");
    QSqlQuery driver(db().connection());
    ASSERT_TRUE(driver.prepare(insert.arg(QStringLiteral("driver"))));
    for (int k = 0; k < rows.size(); ++k) {
        QVariantList values = {k};
        values << rows[k];
        for (int i = 0; i < values.size(); ++i)
            driver.bindValue(i, values[i]);
        ASSERT_TRUE(driver.exec()) << driver.lastError().text().toStdString();
        // write receives the same values list, K first, that was bound to the driver's query.
        ASSERT_TRUE(db().write(QStringLiteral("sent"), [&] { return insert.arg(QStringLiteral("write")); }, values))
            << db().lastError().text.toStdString();
    }
    // quote_nullable tells NULL from an empty text, and D and N are cast to text, so the server's
    // own text form of doubles and numerics is compared.
    const QString stored = QStringLiteral("SELECT concat_ws('|', K, quote_nullable(T), quote_nullable(C), I, B, "
                                          "D::text, N::text) FROM Sent WHERE Way = '%1' ORDER BY K");
    const QStringList byDriver = column(db(), stored.arg(QStringLiteral("driver")));
    EXPECT_EQ(byDriver.size(), rows.size());
    EXPECT_EQ(column(db(), stored.arg(QStringLiteral("write"))), byDriver);
}

TEST(PostgresStatementsTest, PlaceholdersAreNumberedOutsideQuotesOnly)
{
    // A question mark inside single or double quotes stays as it is; the others become $1, $2 and
    // so on, in order.
    EXPECT_EQ(numberedPlaceholders(QStringLiteral("INSERT INTO T VALUES (?, '?', \"a?\", ?)")),
              QStringLiteral("INSERT INTO T VALUES ($1, '?', \"a?\", $2)"));
    // A doubled quote does not end the literal, so the ? in 'it''s ?' stays and the one after it
    // becomes $1.
    EXPECT_EQ(numberedPlaceholders(QStringLiteral("SELECT 'it''s ?' WHERE a = ?")),
              QStringLiteral("SELECT 'it''s ?' WHERE a = $1"));
}

// Runs every DatabaseWriteTest once per provider, with providerLabel naming each instance.
INSTANTIATE_TEST_SUITE_P(Providers, DatabaseWriteTest, ::testing::Values(Provider::Sqlite, Provider::Postgres),
                         providerLabel);

// The statements are finalized when they go, so the connection they were prepared on can
// close; a statement that fails to prepare leaves nothing behind.
TEST(SqliteStatementsTest, FinalizedStatementsLetTheConnectionClose)
{
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &connection), SQLITE_OK);
    {
        // statements is scoped so that it goes before sqlite3_close, which returns SQLITE_OK only
        // when no statement prepared on the connection is left unfinalized.
        SqliteStatements statements(connection);
        qint64 changes = 0;
        QSqlError error;
        // run takes the name the prepared statement is kept under, the SQL, the values, and output
        // arguments for the changed rows and the error.
        ASSERT_TRUE(statements.run(QStringLiteral("create"), QStringLiteral("CREATE TABLE T (K)"), {}, changes, error));
        ASSERT_TRUE(statements.run(QStringLiteral("insert"), QStringLiteral("INSERT INTO T VALUES (?)"), {1}, changes, error));
        EXPECT_EQ(changes, 1);
        EXPECT_FALSE(statements.run(QStringLiteral("bad"), QStringLiteral("INSERT INTO Nowhere VALUES (?)"), {1}, changes, error));
        EXPECT_TRUE(error.text().contains(QStringLiteral("no such table"))) << error.text().toStdString();
        // A statement that failed to prepare is not kept under its name.
        EXPECT_FALSE(statements.has(QStringLiteral("bad")));
        // Two values for one placeholder fail at run time, yet the statement prepared earlier
        // under insert is kept.
        EXPECT_FALSE(statements.run(QStringLiteral("insert"), QStringLiteral("INSERT INTO T VALUES (?)"), {1, 2}, changes, error));
        EXPECT_TRUE(statements.has(QStringLiteral("insert")));
    }
    EXPECT_EQ(sqlite3_close(connection), SQLITE_OK);
}

} // namespace zol::test
