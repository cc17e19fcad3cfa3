#pragma once

#include <QString>
#include <QVariantList>

#include <unordered_map>

struct pg_conn;

class QSqlError;

namespace zol {

// Statements that change rows, run through libpq on the connection Qt's PostgreSQL driver
// opened: same session, so same transaction and savepoints. Qt's driver sends a prepared
// statement's values as literals spelled into an "EXECUTE" text that the server parses
// again at every run; a run writing thousands of rows spends much of its time there. This
// prepares each statement once on the server and sends its values as parameters, each
// spelled as the driver spells it (a text as it is, a number as its shortest exact form).
class PostgresStatements {
public:
    explicit PostgresStatements(pg_conn* connection) : connection_(connection) {}
    PostgresStatements(const PostgresStatements&) = delete;
    PostgresStatements& operator=(const PostgresStatements&) = delete;

    // Whether these values can go as parameters here (texts, whole numbers, doubles, NULL);
    // others are left to Qt's driver.
    static bool takes(const QVariantList& values);

    // Runs the statement kept under `key` (prepared from `text`, "?" placeholders, on first
    // use) with the values. The rows it changed in `changes`. False with `error` set (as Qt's
    // driver would have set it) when it cannot be prepared or run.
    bool run(const QString& key, const QString& text, const QVariantList& values, qint64& changes,
             QSqlError& error);
    bool has(const QString& key) const { return names_.contains(key); }

private:
    pg_conn* connection_;
    std::unordered_map<QString, QByteArray> names_;   // the server's name of each statement
};

// "?" placeholders numbered "$1", "$2"... as PostgreSQL takes them; a "?" inside a quoted
// literal or name stays as it is.
QString numberedPlaceholders(const QString& text);

} // namespace zol
