#pragma once

#include "db/connection_settings.h"
#include "db/dialect.h"
#include "db/record_buffer.h"
#include "db/record_set.h"
#include "db/postgres_statements.h"
#include "db/sqlite_statements.h"
#include "db/table_def.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace zol {

class Dialogs;

// A database error as the caller sees it: the driver's or the server's text and its number.
struct DbError {
    QString text;
    QString number;     // the server's native error code, when it gave one
    bool isSet() const { return !text.isEmpty(); }
};

// The result of a statement run with ExecuteStatement.
struct StatementResult {
    bool ok = false;
    int rowsAffected = -1;
    RecordSet rows;     // what a SELECT returned
    DbError error;
};

// One row of the table registry, for table numbers 0 to 9.
struct TableInfo {
    QString LogicalName;
    QString LegacyFile;     // data folder + legacy file + ".ZOL"; kept for reference only
    QString SqlName;        // blank: the row holds no table
    QString Title;
    bool IsOpen = false;
    bool SecondFlag = false;
    short SegmentCount = 0;
    bool TransactionMark = false;
    QString CreateSql;
    QString IndexSql;
    std::optional<TableDef> def;   // the table's description, set at registration
};

// Whether a statement holding `held` from its last run would bind `value` the same way: same
// type, same nullness, same bits. Anything else is bound again.
bool sameBinding(const QVariant& held, const QVariant& value);

// The store database: the connection and its settings, the dialect of the provider, the
// table registry, each table's current record set and record buffer, and the key segments
// shared by all tables. One per DbContext; tests may open several, each with a
// connection of its own.
class Database {
public:
    static constexpr short kTableSlots = 10;     // table numbers 0 to 9
    static constexpr int kMaxSegments = 9;

    explicit Database(Dialogs& dialogs, ConnectionSettings settings = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Dialogs& dialogs() const { return *dialogs_; }
    ConnectionSettings& settings() { return settings_; }
    const ConnectionSettings& settings() const { return settings_; }
    // Chooses the provider (and its dialect); closes an open connection.
    void setSettings(const ConnectionSettings& settings);
    const Dialect& dialect() const { return *dialect_; }

    // Opens the shared connection to `databaseName` (empty: DBName; a SQLite file is created
    // when missing). Sets Connected; on
    // failure lastError() says why.
    bool ConnectDatabase(const QString& databaseName = {});
    bool Connected() const { return connected_; }
    void disconnect();
    QSqlDatabase connection() const;

    // The registry.
    TableInfo& tableInfo(short table) { return tables_[static_cast<size_t>(table)]; }
    const TableInfo& tableInfo(short table) const { return tables_[static_cast<size_t>(table)]; }
    static bool validTable(short table) { return table >= 0 && table < kTableSlots; }
    // The registered table's description; nullptr for an empty row or a bad number.
    const TableDef* tableDef(short table) const;
    short tableCount = 7;

    RecordBuffer& buffer(short table) { return buffers_[static_cast<size_t>(table)]; }
    RecordSet& recordSet(short table) { return recordSets_[static_cast<size_t>(table)]; }

    // The key segments of the last key hook, shared by all tables.
    std::array<short, kMaxSegments> KeyColumn{};
    std::array<QVariant, kMaxSegments> KeyValue{};

    // The error of the last operation that failed; cleared by the next RecordOp.
    const DbError& lastError() const { return lastError_; }
    void setError(const QString& text, const QString& number = {});
    void setError(const QSqlError& error);
    void clearError() { lastError_ = {}; sqlError_ = QSqlError(); }
    // The driver's form of the last error, when it came from the driver.
    const QSqlError& lastSqlError() const { return sqlError_; }

    // Runs a statement (SQL Server form, translated by the dialect) with optional bound values.
    StatementResult ExecuteStatement(const QString& statement, const QVariantList& binds = {});

    // A prepared statement kept for reuse under `key`; `build` gives its text on first use.
    // nullptr (and lastError set) when it cannot be prepared.
    template <typename Build>
    QSqlQuery* preparedQuery(const QString& key, Build build);
    // Runs a prepared or fresh query with the values; false (lastError set) on error.
    bool exec(QSqlQuery& query, const QVariantList& binds);
    // Runs a statement that returns no rows, kept for reuse under `key` (`build` gives its
    // text on first use), with the values; `changed` gets the number of rows it changed.
    // On SQLite it runs through SQLite's own interface (see SqliteStatements), on
    // PostgreSQL through libpq (see PostgresStatements), elsewhere as a prepared query.
    // False (lastError set) on error.
    template <typename Build>
    bool write(const QString& key, Build build, const QVariantList& binds, qint64* changed = nullptr);
    // Runs a statement that returns rows, kept under `key` likewise, handing each row to
    // `eachRow` until it returns false. On SQLite through SQLite's own interface; elsewhere
    // as a forward-only prepared query, whose rows a server's driver drops when another
    // statement runs: there `eachRow` must run none (see streamsBesideOtherStatements).
    // False (lastError set) on error.
    template <typename Build>
    bool read(const QString& key, Build build, const QVariantList& binds,
              const std::function<bool(const ResultRow&)>& eachRow);
    // Runs a prepared query with the values and hands each row to `eachRow` likewise.
    bool readRows(QSqlQuery& query, const QVariantList& binds, const std::function<bool(const ResultRow&)>& eachRow);

private:
    QSqlQuery* prepareCached(const QString& key, const QString& text);
    SqliteStatements* sqliteStatements();
    PostgresStatements* postgresStatements();

    template <typename Statements>
    bool writeNative(Statements& statements, const QString& key, const QString& text, const QVariantList& binds,
                     qint64* changed);
    bool readNative(SqliteStatements& statements, const QString& key, const QString& text, const QVariantList& binds,
                    const std::function<bool(const ResultRow&)>& eachRow);

    Dialogs* dialogs_;
    ConnectionSettings settings_;
    std::unique_ptr<Dialect> dialect_;
    QString connectionName_;
    bool connected_ = false;
    std::array<TableInfo, kTableSlots> tables_;
    std::array<RecordBuffer, kTableSlots> buffers_;
    std::array<RecordSet, kTableSlots> recordSets_;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> queries_;
    std::unique_ptr<SqliteStatements> sqliteStatements_;
    std::unique_ptr<PostgresStatements> postgresStatements_;
    int transactionDepth_ = 0;
    friend class TransactionGuard;
    DbError lastError_;
    QSqlError sqlError_;
};

template <typename Build>
QSqlQuery* Database::preparedQuery(const QString& key, Build build)
{
    auto it = queries_.find(key);
    if (it != queries_.end())
        return it->second.get();
    return prepareCached(key, build());
}

template <typename Statements>
bool Database::writeNative(Statements& statements, const QString& key, const QString& text, const QVariantList& binds,
                           qint64* changed)
{
    qint64 changes = 0;
    QSqlError error;
    if (!statements.run(key, text, binds, changes, error)) {
        setError(error);
        return false;
    }
    if (changed)
        *changed = changes;
    return true;
}

template <typename Build>
bool Database::write(const QString& key, Build build, const QVariantList& binds, qint64* changed)
{
    if (SqliteStatements* statements = sqliteStatements())
        return writeNative(*statements, key, statements->has(key) ? QString() : build(), binds, changed);
    if (PostgresStatements* statements = postgresStatements(); statements && PostgresStatements::takes(binds))
        return writeNative(*statements, key, statements->has(key) ? QString() : build(), binds, changed);
    QSqlQuery* query = preparedQuery(key, build);
    if (!query || !exec(*query, binds))
        return false;
    if (changed)
        *changed = query->numRowsAffected();
    query->finish();
    return true;
}

template <typename Build>
bool Database::read(const QString& key, Build build, const QVariantList& binds,
                    const std::function<bool(const ResultRow&)>& eachRow)
{
    if (SqliteStatements* statements = sqliteStatements())
        return readNative(*statements, key, statements->has(key) ? QString() : build(), binds, eachRow);
    QSqlQuery* query = preparedQuery(key, build);
    return query && readRows(*query, binds, eachRow);
}

// For its lifetime, the database's transactions keep the pages they change in memory up to
// a bound (see Dialect::holdChangedPagesSql). A setting of this connection only: it changes
// nothing in the database, and a setting the database refuses only costs speed.
class ChangedPagesHeld {
public:
    explicit ChangedPagesHeld(Database& db);
    ~ChangedPagesHeld();
    ChangedPagesHeld(const ChangedPagesHeld&) = delete;
    ChangedPagesHeld& operator=(const ChangedPagesHeld&) = delete;

private:
    Database& db_;
};

// A database transaction for its lifetime: rolled back on destruction unless commit() was
// called and succeeded, so every early return leaves nothing half written. Inside another
// guard's transaction it is a savepoint: its rollback undoes its own writes alone, and its
// commit keeps them for the outer transaction to commit (one commit, and one disk sync, for
// many postings).
class TransactionGuard {
public:
    explicit TransactionGuard(Database& db);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    bool active() const { return active_; }   // false when the transaction could not begin
    bool commit();

private:
    Database& db_;
    bool active_ = false;
    QString savepoint_;   // set when nested
};

} // namespace zol
