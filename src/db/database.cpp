/*
 * Wraps one named Qt SQL connection whose driver, options and session statements come from a
 * dialect chosen by the provider. Cached prepared queries, native SQLite or PostgreSQL statement
 * helpers and record sets all depend on that connection, and disconnect drops them before it
 * closes. Failures pass through setError into lastError_, which callers read afterwards.
 * TransactionGuard nests: the outermost guard opens a Qt transaction, inner ones set savepoints
 * named by depth, and a guard destroyed without commit rolls back its part; ChangedPagesHeld runs
 * the dialect's hold statements for its lifetime and the release ones at its end.
 */
#include "db/database.h"

#include "platform/fault_points.h"
#include "platform/dialogs.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>

#include <sqlite3.h>

#include <cstring>

namespace zol {

// A UUID makes the connection name unique, so several Database objects can each hold their own
// entry in Qt's connection registry.
Database::Database(Dialogs& dialogs, ConnectionSettings settings)
    : dialogs_(&dialogs),
      settings_(std::move(settings)),
      dialect_(makeDialect(settings_.provider)),
      connectionName_(QStringLiteral("zol-db-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

Database::~Database()
{
    disconnect();
}

// The old connection is closed before the provider and dialect change under it.
void Database::setSettings(const ConnectionSettings& settings)
{
    disconnect();
    settings_ = settings;
    dialect_ = makeDialect(settings_.provider);
}

QSqlDatabase Database::connection() const
{
    // false: returns the registered connection without opening it, or an invalid one when none is
    // registered.
    return QSqlDatabase::database(connectionName_, false);
}

bool Database::ConnectDatabase(const QString& databaseName)
{
    // Reconnecting first drops the previous connection and everything cached on it.
    disconnect();
    // A blank argument means the configured DBName, so callers can open another database with the
    // same login.
    const QString name = databaseName.trimmed().isEmpty() ? settings_.DBName.trimmed() : databaseName.trimmed();
    {
        // The block ends every local QSqlDatabase handle before removeDatabase below, which Qt
        // wants to be the last holder of the name.
        QSqlDatabase db = QSqlDatabase::addDatabase(dialect_->driverName(), connectionName_);
        if (!db.isValid()) {
            setError(QStringLiteral("The database driver %1 is not installed.").arg(dialect_->driverName()));
        } else {
            dialect_->configure(db, settings_, name);
            // High precision keeps numeric values as exact text instead of rounding them to
            // double.
            db.setNumericalPrecisionPolicy(QSql::HighPrecision);
            connected_ = db.open();
            if (!connected_)
                setError(db.lastError());
            // Session statements run in order; the first failure closes the connection and the
            // next turn of the loop stops.
            for (const QString& setting : dialect_->sessionSettings()) {
                if (!connected_)
                    break;
                QSqlQuery query(db);
                if (!query.exec(setting)) {
                    setError(query.lastError());
                    db.close();
                    connected_ = false;
                }
            }
        }
    }
    // A failed attempt unregisters the name so the next ConnectDatabase starts fresh; lastError_
    // keeps the reason.
    if (!connected_)
        QSqlDatabase::removeDatabase(connectionName_);
    return connected_;
}

void Database::disconnect()
{
    // Queries, statement helpers and record sets are released first because each refers to this
    // connection.
    queries_.clear();
    sqliteStatements_.reset();   // before the connection they were prepared on closes
    postgresStatements_.reset();
    for (RecordSet& set : recordSets_)
        set = RecordSet();
    // disconnect runs from the destructor, setSettings and ConnectDatabase, so it must also cope
    // with no registered connection.
    if (QSqlDatabase::contains(connectionName_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName_);
    }
    connected_ = false;
}

const TableDef* Database::tableDef(short table) const
{
    if (!validTable(table))
        return nullptr;
    const TableInfo& row = tables_[static_cast<size_t>(table)];
    // A table with no SQL name or no definition counts as absent, like an index out of range.
    if (row.SqlName.trimmed().isEmpty() || !row.def)
        return nullptr;
    return &*row.def;
}

void Database::setError(const QString& text, const QString& number)
{
    lastError_.text = text;
    lastError_.number = number;
    // A plain-text error clears sqlError_ so it no longer describes an older failure.
    sqlError_ = QSqlError();
}

void Database::setError(const QSqlError& error)
{
    QString text = error.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unknown database error.");
    setError(text, error.nativeErrorCode());
    // Set after the text overload, which has just cleared it.
    sqlError_ = error;
}

QSqlQuery* Database::prepareCached(const QString& key, const QString& text)
{
    if (!connected_) {
        setError(QStringLiteral("Not connected to the database."));
        return nullptr;
    }
    auto query = std::make_unique<QSqlQuery>(connection());
    // Forward-only results need not be buffered for scrolling back.
    query->setForwardOnly(true);
    query->setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query->prepare(text)) {
        setError(query->lastError());
        return nullptr;
    }
    QSqlQuery* kept = query.get();
    // A query under the same key replaces the earlier one; the pointer stays valid until then or
    // until disconnect clears queries_.
    queries_[key] = std::move(query);
    return kept;
}

bool sameBinding(const QVariant& held, const QVariant& value)
{
    // The type must match: Int 5 against LongLong 5 counts as changed and is bound again.
    if (held.metaType() != value.metaType())
        return false;
    switch (held.metaType().id()) {
    case QMetaType::QString: {
        const QString& a = *static_cast<const QString*>(held.constData());
        const QString& b = *static_cast<const QString*>(value.constData());
        // A null and an empty string count as different, so a change between them is bound again.
        return a.isNull() == b.isNull() && a == b;
    }
    case QMetaType::Int:
        return *static_cast<const int*>(held.constData()) == *static_cast<const int*>(value.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong*>(held.constData()) == *static_cast<const qlonglong*>(value.constData());
    case QMetaType::Double:
        // Bitwise comparison: 0.0 and -0.0 differ, and a NaN matches an identical NaN.
        return std::memcmp(held.constData(), value.constData(), sizeof(double)) == 0;
    // Any other type is never reused and is bound on every run.
    default:
        return false;
    }
}

SqliteStatements* Database::sqliteStatements()
{
    // The helper is made once per connection, on first use; it stays null when not connected, for
    // another provider, or when no native handle is found.
    if (sqliteStatements_ || !connected_ || dialect_->provider() != Provider::Sqlite)
        return sqliteStatements_.get();
    const QVariant handle = connection().driver()->handle();
    // The type name is checked before the QVariant's data is read as a raw sqlite3 pointer.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        if (sqlite3* native = *static_cast<sqlite3* const*>(handle.constData()))
            sqliteStatements_ = std::make_unique<SqliteStatements>(native);
    return sqliteStatements_.get();
}

PostgresStatements* Database::postgresStatements()
{
    if (postgresStatements_ || !connected_ || dialect_->provider() != Provider::Postgres)
        return postgresStatements_.get();
    const QVariant handle = connection().driver()->handle();
    // Qt names the type as its driver declares it ("PGconn*") or as the compiler does.
    if (handle.isValid() && (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0))
        if (pg_conn* native = *static_cast<pg_conn* const*>(handle.constData()))
            postgresStatements_ = std::make_unique<PostgresStatements>(native);
    return postgresStatements_.get();
}

bool Database::readNative(SqliteStatements& statements, const QString& key, const QString& text,
                          const QVariantList& binds, const std::function<bool(const ResultRow&)>& eachRow)
{
    QSqlError error;
    if (!statements.query(key, text, binds, eachRow, error)) {
        setError(error);
        return false;
    }
    return true;
}

bool Database::readRows(QSqlQuery& query, const QVariantList& binds, const std::function<bool(const ResultRow&)>& eachRow)
{
    if (!exec(query, binds))
        return false;
    // One row view over the query serves every row; eachRow returning false stops reading early.
    const QueryRow row(query);
    while (query.next()) {
        if (!eachRow(row))
            break;
    }
    // The error is read after the loop so a fetch that fails midway is still reported; finish
    // frees the result so the prepared query can run again.
    const QSqlError error = query.lastError();
    query.finish();
    if (error.isValid()) {
        setError(error);
        return false;
    }
    return true;
}

ChangedPagesHeld::ChangedPagesHeld(Database& db) : db_(db)
{
    // Results of these statements are not checked; the destructor runs the release statements
    // whether or not these worked.
    for (const QString& setting : db_.dialect().holdChangedPagesSql())
        db_.ExecuteStatement(setting);
}

ChangedPagesHeld::~ChangedPagesHeld()
{
    for (const QString& setting : db_.dialect().releaseChangedPagesSql())
        db_.ExecuteStatement(setting);
}

bool Database::exec(QSqlQuery& query, const QVariantList& binds)
{
    // A reused statement keeps the values of its last run. Binding is dear (the driver files
    // each value under a name it makes), comparing is cheap, and most values of a multi-row
    // insert repeat from one run to the next: only the values that changed are bound.
    const QVariantList held = query.boundValues();
    // Example: held [1, "a"] and binds [1, "b"] bind only index 1; positions past the held list
    // are always bound.
    for (int i = 0; i < binds.size(); ++i)
        if (i >= held.size() || !sameBinding(held[i], binds[i]))
            query.bindValue(i, binds[i]);
    if (!query.exec()) {
        setError(query.lastError());
        // finish after a failure leaves the kept query ready for its next run.
        query.finish();
        return false;
    }
    return true;
}

StatementResult Database::ExecuteStatement(const QString& statement, const QVariantList& binds)
{
    StatementResult result;
    if (!connected_) {
        result.error = {QStringLiteral("Not connected to the database."), {}};
        // The not-connected error also becomes lastError_, like every other failure.
        lastError_ = result.error;
        return result;
    }
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // The dialect rewrites the statement text for its database.
    const QString text = dialect_->statement(statement);
    bool ok = false;
    // Without values the text runs directly; with values it is prepared first, and a failed
    // prepare leaves ok false with the query's error.
    if (binds.isEmpty()) {
        ok = query.exec(text);
    } else if (query.prepare(text)) {
        for (int i = 0; i < binds.size(); ++i)
            query.bindValue(i, binds[i]);
        ok = query.exec();
    }
    if (!ok) {
        setError(query.lastError());
        result.error = lastError_;
        return result;
    }
    result.ok = true;
    result.rowsAffected = query.numRowsAffected();
    // Only a SELECT gives rows; other statements report just rowsAffected.
    if (query.isSelect())
        result.rows = RecordSet::fromQuery(query, nullptr);
    return result;
}

namespace {

// A savepoint statement. Where the database can, it is prepared once and kept: an import
// sets and releases one per employee, and preparing costs as much as running.
bool runControl(Database& db, const QString& text)
{
    // An empty statement means the dialect has none for this step, which counts as done.
    if (text.isEmpty())
        return true;
    if (db.dialect().preparesSavepoints()) {
        // The "savepoint|" prefix keeps these keys apart from other keys given to preparedQuery.
        QSqlQuery* kept = db.preparedQuery(QStringLiteral("savepoint|") + text, [&] { return text; });
        if (!kept || !db.exec(*kept, {}))
            return false;
        kept->finish();
        return true;
    }
    QSqlQuery query(db.connection());
    if (query.exec(text))
        return true;
    db.setError(query.lastError());
    return false;
}

} // namespace

TransactionGuard::TransactionGuard(Database& db) : db_(db)
{
    if (!db_.Connected()) {
        db_.setError(QStringLiteral("Not connected to the database."));
        return;
    }
    if (db_.transactionDepth_ > 0) {
        // The name follows depth: the second nested guard gets zolsp1, the third zolsp2.
        savepoint_ = QStringLiteral("zolsp%1").arg(db_.transactionDepth_);
        active_ = runControl(db_, db_.dialect().savepointSql(savepoint_));
    } else {
        QSqlDatabase conn = db_.connection();
        active_ = conn.transaction();
        if (!active_)
            db_.setError(conn.lastError());
    }
    // Depth counts only guards that really started, so a failed start leaves it unchanged.
    if (active_)
        ++db_.transactionDepth_;
}

TransactionGuard::~TransactionGuard()
{
    if (!active_)
        return;
    --db_.transactionDepth_;
    if (savepoint_.isEmpty()) {
        // An uncommitted outermost guard rolls back the whole transaction.
        db_.connection().rollback();
        return;
    }
    // Back to the savepoint, which is then forgotten: the outer transaction goes on.
    const DbError kept = db_.lastError();
    runControl(db_, db_.dialect().rollbackToSavepointSql(savepoint_));
    runControl(db_, db_.dialect().releaseSavepointSql(savepoint_));
    if (kept.isSet())
        db_.setError(kept.text, kept.number);
}

bool TransactionGuard::commit()
{
    if (!active_)
        return false;
    if (!savepoint_.isEmpty()) {
        if (!runControl(db_, db_.dialect().releaseSavepointSql(savepoint_)))
            return false;   // the destructor goes back to the savepoint
        // After the release, the depth and active_ are dropped so the destructor does nothing.
        --db_.transactionDepth_;
        active_ = false;
        return true;
    }
    // Depth drops before the commit because the transaction ends whether or not it succeeds.
    --db_.transactionDepth_;
    QSqlDatabase conn = db_.connection();
    // A nonzero value from faults::check makes the commit fail, reported with that value's
    // strerror text.
    if (const int injected = faults::check("database commit")) {
        db_.setError(QString::fromLocal8Bit(std::strerror(injected)));
        conn.rollback();
        active_ = false;
        return false;
    }
    const bool ok = conn.commit();
    if (!ok) {
        db_.setError(conn.lastError());
        // A failed commit is rolled back so the connection is not left inside a transaction.
        conn.rollback();
    }
    active_ = false;
    return ok;
}

} // namespace zol
