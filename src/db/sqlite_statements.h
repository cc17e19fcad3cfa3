#pragma once

#include "db/result_row.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

class QSqlError;

namespace zol {

// Statements run through SQLite's own interface on the connection Qt's
// SQLite driver opened: same connection, so same transaction and savepoints. Qt's driver
// binds every value of a statement anew at each run and files each one under a name it
// makes up; a run writing thousands of rows spends more time there than in SQLite. This
// binds each value once, as the driver would (text, whole number, double, blob, NULL), and
// reads each value of a row as the driver would give it, only when it is asked for.
//
// Qt's SQLite driver on Debian uses the system SQLite library, which this program links as
// well: the handle the driver gives is one this library made.
class SqliteStatements {
public:
    explicit SqliteStatements(sqlite3* connection) : connection_(connection) {}
    ~SqliteStatements();   // finalizes every statement, which the connection must not outlive
    SqliteStatements(const SqliteStatements&) = delete;
    SqliteStatements& operator=(const SqliteStatements&) = delete;

    // Runs the statement kept under `key` (prepared from `text` on first use) with the
    // values, to its end. The rows it changed in `changes`. False with `error` set (as Qt's
    // driver would have set it) when it cannot be prepared or run.
    bool run(const QString& key, const QString& text, const QVariantList& values, qint64& changes,
             QSqlError& error);
    // Runs the statement kept under `key` likewise, handing each row of its result to
    // `eachRow` until that returns false.
    bool query(const QString& key, const QString& text, const QVariantList& values,
               const std::function<bool(const ResultRow&)>& eachRow, QSqlError& error);
    bool has(const QString& key) const { return statements_.contains(key); }

private:
    bool execute(const QString& key, const QString& text, const QVariantList& values,
                 const std::function<bool(const ResultRow&)>* eachRow, QSqlError& error);
    QSqlError lastError(const QString& what, int code) const;

    sqlite3* connection_;
    std::unordered_map<QString, sqlite3_stmt*> statements_;
};

} // namespace zol
