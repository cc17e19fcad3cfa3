/*
 * Implements the SQL Server, SQLite and PostgreSQL dialects behind Dialect, and the factory that
 * picks one by provider. SqlServerDialect passes the suite's SQL Server text through unchanged and
 * casts its placeholders. TranslatingDialect rewrites that text for the two other databases: it
 * quotes reserved words outside literals, turns a leading TOP n into LIMIT n, drops trailing
 * commas and CLUSTERED, and prefixes index names with their table. SqliteDialect and
 * PostgresDialect add connection setup, locks, error recognition and server management on top.
 * Checks against a server run on a throwaway connection through withConnection, never on the
 * store's shared connection.
 */
#include "db/dialect.h"

#include <QElapsedTimer>
#include <QThread>

#include "platform/currency.h"
#include "platform/paths.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUuid>

namespace zol {

namespace {

// Words our columns use that the embedded databases reserve: quoted wherever they stand.
bool isReservedWord(const QString& word)
{
    // Compared after upper-casing, so "limit" and "Offset" count as well.
    static const QStringList reserved{QStringLiteral("LIMIT"), QStringLiteral("OFFSET")};
    return reserved.contains(word.toUpper());
}

// Applies `change` to every stretch of `text` outside '...' literals and "..." identifiers.
template <typename Change>
QString outsideLiterals(const QString& text, Change change)
{
    // A single pass: plain characters gather in `plain`, and each time a quote opens, the gathered
    // stretch goes through `change` and the quoted run is copied unchanged.
    QString result;
    QString plain;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        // Example: in a 'b''c' d, the quote at index 2 scans on past the doubled quote at 4 and 5
        // and stops at 7, so 'b''c' is copied whole and i resumes at 8.
        if (c == u'\'' || c == u'"') {
            result += change(plain);
            plain.clear();
            int end = i + 1;
            while (end < text.size()) {
                if (text[end] == c) {
                    if (end + 1 < text.size() && text[end + 1] == c) {  // doubled: still inside
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // An unclosed quote leaves `end` at the text's size, so the rest of the text is copied
            // as a literal and the loop ends.
            result += text.mid(i, end - i + 1);
            i = end + 1;
        } else {
            plain += c;
            ++i;
        }
    }
    // The stretch after the last literal, which may be empty.
    result += change(plain);
    return result;
}

QString quoteReservedWords(const QString& text)
{
    // The word boundaries keep longer names such as LIMITS or OFFSET_DATE untouched, since the
    // underscore and letters are word characters. Example: WHERE limit = 1 becomes WHERE "LIMIT" =
    // 1.
    static const QRegularExpression word(QStringLiteral("\\b(LIMIT|OFFSET)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    // A name already written as "limit" lies inside an identifier run and is not quoted a second
    // time.
    return outsideLiterals(text, [](const QString& plain) {
        // Quoted in upper case, the name the tables were created with.
        QString out;
        qsizetype last = 0;
        QRegularExpressionMatchIterator it = word.globalMatch(plain);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out += plain.mid(last, m.capturedStart() - last);
            out += QLatin1Char('"') + m.captured().toUpper() + QLatin1Char('"');
            last = m.capturedEnd();
        }
        out += plain.mid(last);
        return out;
    });
}

// Runs `work` on a throwaway connection to `database`; false with the reason when it does
// not open.
template <typename Work>
bool withConnection(const Dialect& dialect, const ConnectionSettings& settings,
                    const QString& database, QString* error, Work work)
{
    // A fresh UUID keeps this connection's name apart from every other registered connection,
    // including the store's shared one.
    const QString name = QStringLiteral("zol-admin-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(dialect.driverName(), name);
        dialect.configure(db, settings, database);
        if (db.open()) {
            // The result is what `work` returns; a connection that opens is not success by itself.
            ok = work(db);
        } else if (error) {
            *error = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Returns the first column of every row, trimmed. On a failed query it returns an empty list with
// *ok false, so only `ok` tells a failure from an empty result. `ok` must not be null.
QStringList queryColumn(QSqlDatabase& db, const QString& sql, bool* ok, QString* error)
{
    QStringList names;
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        if (error)
            *error = query.lastError().text();
        *ok = false;
        return names;
    }
    while (query.next())
        names.append(query.value(0).toString().trimmed());
    *ok = true;
    return names;
}

class SqlServerDialect final : public Dialect {
public:
    Provider provider() const override { return Provider::SqlServer; }
    QString driverName() const override { return QStringLiteral("QODBC"); }

    void configure(QSqlDatabase& db, const ConnectionSettings& settings,
                   const QString& database) const override
    {
        db.setDatabaseName(sqlServerConnectionString(settings, database));
        // ODBC's login timeout is in seconds, so an unreachable server fails after 25 seconds
        // rather than hanging.
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=25"));
    }

    QString selectOne(const QString& body, const QString& select) const override
    {
        // Example: selectOne("Code FROM T") gives "SELECT TOP 1 Code FROM T".
        return select + QStringLiteral("TOP 1 ") + body;
    }
    QString column(const QString& name) const override { return name; }

    // QODBC sends text as nvarchar, which turns a seek on a char key into a scan: cast.
    QString param(const ColumnDef& column) const override
    {
        switch (column.type) {
        case ColumnType::Char:
            // Example: a char column of width 6 gives CAST(? AS CHAR(6)); qMax keeps the length at
            // 1 or more for a width of 0 or less.
            return QStringLiteral("CAST(? AS CHAR(%1))").arg(qMax(1, column.width));
        case ColumnType::SmallInt:
            return QStringLiteral("CAST(? AS SMALLINT)");
        case ColumnType::Integer:
            return QStringLiteral("CAST(? AS INTEGER)");
        case ColumnType::Decimal:
            return QStringLiteral("CAST(? AS DECIMAL(18,4))");
        case ColumnType::Real:
            return QStringLiteral("CAST(? AS REAL)");
        }
        // Reached only for a type value that no case above names: an uncast placeholder.
        return QStringLiteral("?");
    }

    QString createTableSql(const QString& text) const override { return text; }
    QString createIndexSql(const QString& text, const QString&) const override { return text; }
    QString statement(const QString& text) const override { return text; }
    QString renameColumnSql(const QString& table, const QString& oldName,
                            const QString& newName) const override
    {
        // sp_RENAME names the old column as table.column and the new one by its column name alone.
        return QStringLiteral("sp_RENAME '") + table + QLatin1Char('.') + oldName
            + QStringLiteral("', '") + newName + QStringLiteral(" ', 'COLUMN'");
    }

    QString savepointSql(const QString& name) const override { return QStringLiteral("SAVE TRANSACTION ") + name; }
    QString releaseSavepointSql(const QString&) const override { return {}; }
    QString rollbackToSavepointSql(const QString& name) const override
    {
        // Naming the savepoint rolls back to the matching SAVE TRANSACTION and leaves the outer
        // transaction open.
        return QStringLiteral("ROLLBACK TRANSACTION ") + name;
    }

    bool takeSessionLock(QSqlDatabase& db, const QString& name, int waitMs, QString* error) const override
    {
        QSqlQuery query(db);
        // sp_getapplock answers 0 or 1 when granted, a negative status otherwise.
        query.prepare(QStringLiteral("DECLARE @status int; EXEC @status = sp_getapplock @Resource = ?, "
                                     "@LockMode = 'Exclusive', @LockOwner = 'Session', @LockTimeout = ?; "
                                     "SELECT @status"));
        query.addBindValue(name);
        // sp_getapplock's @LockTimeout is in milliseconds, so waitMs passes straight through.
        query.addBindValue(waitMs);
        // A failed run and a missing result row both report the driver's text; `error` must not be
        // null here.
        if (!query.exec() || !query.next()) {
            *error = query.lastError().text();
            return false;
        }
        if (query.value(0).toInt() >= 0)
            return true;
        *error = QStringLiteral("the database server's lock \"%1\" is held by another session").arg(name);
        return false;
    }
    void releaseSessionLock(QSqlDatabase& db, const QString& name) const override
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("EXEC sp_releaseapplock @Resource = ?, @LockOwner = 'Session'"));
        query.addBindValue(name);
        // The outcome is not checked; a session-owned lock also ends with its session.
        query.exec();
    }

    bool isMissingTable(const QSqlError& error) const override
    {
        // Matched by the native code or by the message text, so a driver that leaves the code
        // empty is still caught.
        return error.nativeErrorCode() == QLatin1String("208")
            || error.text().contains(QLatin1String("Invalid object name"), Qt::CaseInsensitive);
    }

    bool serverRunning(const ConnectionSettings& settings, QString* error) const override
    {
        // Connects to master, which every SQL Server instance has, so no store database is needed.
        // The work does nothing, so true means only that the login went through.
        return withConnection(*this, settings, QStringLiteral("master"), error,
                              [](QSqlDatabase&) { return true; });
    }
    QStringList userDatabases(const ConnectionSettings& settings, bool* ok,
                              QString* error) const override
    {
        QStringList names;
        *ok = withConnection(*this, settings, QStringLiteral("master"), error, [&](QSqlDatabase& db) {
            bool done = false;
            // database_id > 4 leaves out the system databases, which take ids 1 to 4.
            names = queryColumn(db, QStringLiteral("SELECT name FROM sys.databases WHERE database_id > 4"),
                                &done, error);
            return done;
        });
        return names;
    }

    QString serverMachine(const QString& server) const override
    {
        const QString s = server.trimmed();
        const int slash = s.indexOf(QLatin1Char('\\'));
        // Example: "PC1\ZOLSERVER" gives "PC1"; "PC1" comes back unchanged.
        return slash < 0 ? s : s.left(slash);
    }
    QString localServer(const QString& computerName, const QString&) const override
    {
        // Example: computer TILL2 gives TILL2\ZOLSERVER.
        return computerName + QStringLiteral("\\ZOLSERVER");
    }
};

// What SQLite and PostgreSQL share: LIMIT 1, reserved column names quoted, index names made
// unique per table, CLUSTERED dropped, ALTER TABLE ... RENAME COLUMN.
class TranslatingDialect : public Dialect {
public:
    QString selectOne(const QString& body, const QString& select) const override
    {
        // Example: selectOne("Code FROM T") gives "SELECT Code FROM T LIMIT 1".
        return select + body + QStringLiteral(" LIMIT 1");
    }
    QString column(const QString& name) const override
    {
        // Example: "Limit" gives "LIMIT" in double quotes, the upper-case name that the quoted
        // create text gave the column.
        return isReservedWord(name) ? QLatin1Char('"') + name.toUpper() + QLatin1Char('"') : name;
    }

    // SQL Server accepts a comma after the last column, as several of the suite's create
    // texts have; SQLite and PostgreSQL do not.
    QString createTableSql(const QString& text) const override
    {
        static const QRegularExpression trailingComma(QStringLiteral(",\\s*\\)\\s*;?\\s*$"));
        QString out = quoteReservedWords(text);
        // Example: "CREATE TABLE T (A INT, B INT, );" ends as "CREATE TABLE T (A INT, B INT)".
        // Only a comma before the text's last parenthesis is touched, and a final semicolon goes
        // with it.
        out.replace(trailingComma, QStringLiteral(")"));
        return out;
    }

    QString createIndexSql(const QString& text, const QString& table) const override
    {
        static const QRegularExpression clustered(QStringLiteral("\\bCLUSTERED\\s+"),
                                                  QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression name(QStringLiteral("\\b(Index\\s+)(\\w+)(\\s+On\\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
        QString out = quoteReservedWords(text);
        out.remove(clustered);
        // Example: "Create Unique Clustered Index PK On Stock (Code)" with table Stock becomes
        // "Create Unique Index Stock_PK On Stock (Code)".
        out.replace(name, QStringLiteral("\\1") + table + QStringLiteral("_\\2\\3"));
        return out;
    }

    QString statement(const QString& text) const override
    {
        // Only a TOP followed by digits right after the leading SELECT matches; TOP (n) and TOP in
        // a subquery stay as they are.
        static const QRegularExpression top(QStringLiteral("^(\\s*SELECT\\s+)TOP\\s+(\\d+)\\s+"),
                                            QRegularExpression::CaseInsensitiveOption);
        QString out = quoteReservedWords(text);
        const QRegularExpressionMatch m = top.match(out);
        if (m.hasMatch()) {
            const QString count = m.captured(2);
            // Example: "SELECT TOP 5 * FROM T ORDER BY A;" becomes "SELECT * FROM T ORDER BY A
            // LIMIT 5".
            out = m.captured(1) + out.mid(m.capturedEnd());
            // Trailing blanks and semicolons are chopped so that LIMIT lands inside the statement
            // rather than after its terminator.
            while (!out.isEmpty() && (out.back().isSpace() || out.back() == u';'))
                out.chop(1);
            out += QStringLiteral(" LIMIT ") + count;
        }
        return out;
    }

    QString renameColumnSql(const QString& table, const QString& oldName,
                            const QString& newName) const override
    {
        // column() quotes reserved names, so renaming from or to LIMIT or OFFSET also works.
        return QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" RENAME COLUMN ")
            + column(oldName) + QStringLiteral(" TO ") + column(newName);
    }
};

class SqliteDialect final : public TranslatingDialect {
public:
    bool streamsBesideOtherStatements() const override { return true; }
    bool comparesRowValues() const override { return true; }
    bool inProcess() const override { return true; }
    int rowsPerUpdate(int) const override { return 16; }
    // Example: index 1 gives "column1", the name SQLite gives the first column of a bare VALUES
    // list.
    QString valuesColumn(int index) const override { return QStringLiteral("column%1").arg(index); }
    // A statement that changes many rows keeps what it changed until it ends, to undo it
    // alone: in memory rather than in a temporary file that is written page by page.
    QStringList sessionSettings() const override { return {QStringLiteral("PRAGMA temp_store = MEMORY")}; }
    // Up to 2,048 pages (8 MB of 4 KB pages; a batch of postings changes about half that),
    // then back to the page cache's own size.
    QStringList holdChangedPagesSql() const override { return {QStringLiteral("PRAGMA cache_spill = 2048")}; }
    QStringList releaseChangedPagesSql() const override { return {QStringLiteral("PRAGMA cache_spill = 1")}; }

    Provider provider() const override { return Provider::Sqlite; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }

    void configure(QSqlDatabase& db, const ConnectionSettings& settings,
                   const QString& database) const override
    {
        db.setDatabaseName(sqliteDatabaseFile(settings.Server, database));
        // The busy timeout is in milliseconds: a statement that meets another connection's lock
        // retries for up to 25 seconds before failing.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=25000"));
    }

    bool preparesSavepoints() const override { return true; }

    // SQLite keeps DECIMAL as REAL; a double is what it would store anyway.
    QVariant moneyValue(const Currency& value) const override { return value.toDouble(); }

    // Text compares as blank-padded CHAR does on SQL Server: trailing blanks do not count.
    QString createTableSql(const QString& text) const override
    {
        static const QRegularExpression charType(QStringLiteral("(\\bCHAR\\s*\\(\\s*\\d+\\s*\\))"),
                                                 QRegularExpression::CaseInsensitiveOption);
        QString out = TranslatingDialect::createTableSql(text);
        // Runs after the base translation. Example: "Code CHAR(6) NOT NULL" becomes "Code CHAR(6)
        // COLLATE RTRIM NOT NULL". VARCHAR and NCHAR have no word boundary before CHAR, so they
        // keep their collation.
        out.replace(charType, QStringLiteral("\\1 COLLATE RTRIM"));
        return out;
    }

    bool isMissingTable(const QSqlError& error) const override
    {
        // Recognised by the message text alone.
        return error.text().contains(QLatin1String("no such table"), Qt::CaseInsensitive);
    }

    QString missingDatabaseReason(const ConnectionSettings& settings,
                                  const QString& database) const override
    {
        const QString file = sqliteDatabaseFile(settings.Server, database);
        // Checks for the file without opening it, since opening would create it.
        return fileExists(file) ? QString() : QStringLiteral("The database file %1 does not exist.").arg(file);
    }

    bool serverRunning(const ConnectionSettings& settings, QString* error) const override
    {
        // On SQLite the server setting is a folder, and the folder existing counts as running.
        if (folderExists(settings.Server.trimmed()))
            return true;
        if (error)
            *error = QStringLiteral("The database folder %1 does not exist.").arg(settings.Server.trimmed());
        return false;
    }
    QStringList userDatabases(const ConnectionSettings& settings, bool* ok,
                              QString* error) const override
    {
        QStringList names;
        if (!serverRunning(settings, error)) {
            *ok = false;
            return names;
        }
        const QDir folder(settings.Server.trimmed());
        for (const QString& file : folder.entryList({QStringLiteral("*.sqlite")}, QDir::Files))
            names.append(file.chopped(7));
        *ok = true;
        return names;
    }

    QString serverMachine(const QString&) const override { return {}; }
    // In local mode the database files live in the safe folder.
    QString localServer(const QString&, const QString& safeFolder) const override { return safeFolder; }
};

class PostgresDialect final : public TranslatingDialect {
public:
    bool comparesRowValues() const override { return true; }

    Provider provider() const override { return Provider::Postgres; }
    bool updatesFromValues() const override { return true; }
    int rowsPerUpdate(int) const override { return 512; }
    QString driverName() const override { return QStringLiteral("QPSQL"); }

    void configure(QSqlDatabase& db, const ConnectionSettings& settings,
                   const QString& database) const override
    {
        const QString server = settings.Server.trimmed();
        const int colon = server.lastIndexOf(QLatin1Char(':'));
        bool portOk = false;
        // Example: "db1:5433" gives host db1 and port 5433. A port that is not a number, or a
        // colon at index 0, leaves the whole setting as the host.
        const int port = colon > 0 ? server.mid(colon + 1).toInt(&portOk) : 0;
        db.setHostName(portOk ? server.left(colon) : server);
        if (portOk)
            db.setPort(port);
        db.setDatabaseName(database);
        db.setUserName(settings.UserName);
        db.setPassword(settings.Password);
        // libpq's connect_timeout is in seconds.
        db.setConnectOptions(QStringLiteral("connect_timeout=25"));
    }

    bool takeSessionLock(QSqlDatabase& db, const QString& name, int waitMs, QString* error) const override
    {
        // An advisory lock: held by the session, gone when its connection ends.
        QElapsedTimer waited;
        // pg_try_advisory_lock never waits, so the loop polls every 100 ms. hashtext turns the
        // name into the integer key an advisory lock needs, the same key on every machine.
        waited.start();
        for (;;) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT pg_try_advisory_lock(hashtext(?))"));
            query.addBindValue(name);
            if (!query.exec() || !query.next()) {
                *error = query.lastError().text();
                return false;
            }
            if (query.value(0).toBool())
                return true;
            // Checked only after a failed try, so a waitMs of 0 still makes one attempt; the wait
            // can overrun by one sleep and one query.
            if (waited.elapsed() >= waitMs) {
                *error = QStringLiteral("the database server's lock \"%1\" is held by another session").arg(name);
                return false;
            }
            QThread::msleep(100);
        }
    }
    void releaseSessionLock(QSqlDatabase& db, const QString& name) const override
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT pg_advisory_unlock(hashtext(?))"));
        query.addBindValue(name);
        query.exec();
    }

    bool isMissingTable(const QSqlError& error) const override
    {
        // SQLSTATE 42P01 is PostgreSQL's undefined-table code.
        return error.nativeErrorCode() == QLatin1String("42P01");
    }

    bool serverRunning(const ConnectionSettings& settings, QString* error) const override
    {
        // Connects to the postgres maintenance database that a PostgreSQL server has by default,
        // so no store database is needed.
        return withConnection(*this, settings, QStringLiteral("postgres"), error,
                              [](QSqlDatabase&) { return true; });
    }
    QStringList userDatabases(const ConnectionSettings& settings, bool* ok,
                              QString* error) const override
    {
        QStringList names;
        *ok = withConnection(*this, settings, QStringLiteral("postgres"), error, [&](QSqlDatabase& db) {
            bool done = false;
            // Template databases and the postgres maintenance database are left out.
            names = queryColumn(db,
                                QStringLiteral("SELECT datname FROM pg_database WHERE NOT datistemplate "
                                               "AND datname <> 'postgres'"),
                                &done, error);
            return done;
        });
        return names;
    }

    QString serverMachine(const QString& server) const override
    {
        const QString s = server.trimmed();
        const int colon = s.lastIndexOf(QLatin1Char(':'));
        // Example: "db1:5433" gives "db1"; a setting without a colon comes back trimmed.
        return colon > 0 ? s.left(colon) : s;
    }
    QString localServer(const QString&, const QString&) const override
    {
        return QStringLiteral("localhost");
    }
};

} // namespace

QString Dialect::param(const ColumnDef&) const
{
    // Only SqlServerDialect overrides this; the other databases take a plain placeholder.
    return QStringLiteral("?");
}

QVariant Dialect::moneyValue(const Currency& value) const
{
    // Only SqliteDialect overrides this, so SQL Server and PostgreSQL both receive this text form.
    return value.toText(4);
}

bool Dialect::takeSessionLock(QSqlDatabase&, const QString&, int, QString*) const
{
    // SqliteDialect keeps this default, so on SQLite the lock is always reported as taken and
    // `error` is left alone.
    return true;
}

void Dialect::releaseSessionLock(QSqlDatabase&, const QString&) const {}

QString Dialect::missingDatabaseReason(const ConnectionSettings&, const QString&) const
{
    // Only SqliteDialect overrides this; on the servers the reason is always empty.
    return {};
}

QStringList Dialect::userTables(const QSqlDatabase& db) const
{
    // QSql::Tables lists user tables only, leaving out system tables and views.
    return db.tables(QSql::Tables);
}

std::unique_ptr<Dialect> makeDialect(Provider provider)
{
    switch (provider) {
    case Provider::Sqlite:
        return std::make_unique<SqliteDialect>();
    case Provider::Postgres:
        return std::make_unique<PostgresDialect>();
    case Provider::SqlServer:
        break;
    }
    // Provider::SqlServer and any provider value that no case names both end here.
    return std::make_unique<SqlServerDialect>();
}

} // namespace zol
