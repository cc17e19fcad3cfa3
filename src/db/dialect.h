#pragma once

#include "db/connection_settings.h"
#include "db/table_def.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace zol {

class Currency;

// Everything that differs between the databases the store can live on. Nothing outside the
// dialects asks which database it is on. Statements are written in the suite's own SQL
// Server form; the other dialects translate them.
class Dialect {
public:
    virtual ~Dialect() = default;

    virtual Provider provider() const = 0;
    // The Qt driver name ("QODBC", "QSQLITE", "QPSQL").
    virtual QString driverName() const = 0;

    // Points a fresh connection at `database` of the configured server.
    virtual void configure(QSqlDatabase& db, const ConnectionSettings& settings,
                           const QString& database) const = 0;

    // "SELECT TOP 1 " + body (SQL Server) or "SELECT " + body + " LIMIT 1". `select` is the
    // leading keyword with its blanks as the statement shape has them ("SELECT " or "SELECT  ").
    virtual QString selectOne(const QString& body, const QString& select = QStringLiteral("SELECT ")) const = 0;
    // A column name as it may stand in a statement (reserved words quoted).
    virtual QString column(const QString& name) const = 0;
    // The placeholder for a value compared with or written to `column`.
    virtual QString param(const ColumnDef& column) const;
    // How a money value is bound.
    virtual QVariant moneyValue(const Currency& value) const;

    // The create and index texts of a table as this database takes them.
    virtual QString createTableSql(const QString& sqlServerText) const = 0;
    // One CREATE INDEX statement; `table` makes index names unique where a database names
    // indexes per database rather than per table.
    virtual QString createIndexSql(const QString& sqlServerText, const QString& table) const = 0;
    // A caller's statement (SQL Server form, TOP n) translated for this database.
    virtual QString statement(const QString& sqlServerText) const = 0;
    virtual QString renameColumnSql(const QString& table, const QString& oldName,
                                    const QString& newName) const = 0;

    // True when `error` says that a table does not exist.
    virtual bool isMissingTable(const QSqlError& error) const = 0;

    // Why `database` is not there yet (a SQLite file that connecting would create); empty
    // when it is there or the server decides. For checks that must not create anything.
    virtual QString missingDatabaseReason(const ConnectionSettings& settings,
                                          const QString& database) const;

    // Server management: whether the server answers (status 1 "running"), the user databases
    // and the user tables of the connected database. `error` gets the reason on failure.
    virtual bool serverRunning(const ConnectionSettings& settings, QString* error) const = 0;
    virtual QStringList userDatabases(const ConnectionSettings& settings, bool* ok,
                                      QString* error) const = 0;
    virtual QStringList userTables(const QSqlDatabase& db) const;

    // Whether the database compares row values, "(a, b) > (?, ?)", and walks an index for it.
    virtual bool comparesRowValues() const { return false; }

    // Whether a forward-only query may stay open while other statements run on the same
    // connection (SQLite). Where it may not (the PostgreSQL and ODBC drivers drop its rows),
    // a walk reads its result whole first.
    virtual bool streamsBesideOtherStatements() const { return false; }

    // Settings of this program's own connection, run once it is open; they change nothing
    // in the database.
    virtual QStringList sessionSettings() const { return {}; }

    // Settings with which a transaction keeps the pages it changed in memory until it
    // commits, up to a bound, rather than spilling them to the file once the page cache is
    // full (a spill costs a disk sync of the journal and an exclusive lock that keeps the
    // store's other programs from reading until the commit); and the settings that undo
    // them. Only for work whose transactions are bounded: the export's batches.
    virtual QStringList holdChangedPagesSql() const { return {}; }
    virtual QStringList releaseChangedPagesSql() const { return {}; }

    // Whether the database runs inside this process (SQLite): a statement costs no round
    // trip, so a keyed read for each of a few thousand keys costs less than a join's probe
    // for every row of a long walk. On a server the round trips decide.
    virtual bool inProcess() const { return false; }

    // How many rows one UPDATE picks its new values for, given the number that suits SQL
    // Server (whose statements take at most 2,100 values). Where the values come in a CASE
    // list that every row reads from its first WHEN, in this process (SQLite) short lists
    // cost less; where they come in a joined list (PostgreSQL), long ones do, each statement
    // costing the server a plan of its own.
    virtual int rowsPerUpdate(int usual) const { return usual; }

    // Whether an UPDATE can take its new values from a list joined to the table, "UPDATE t
    // SET c = v.x FROM (VALUES (...), ...) AS v (x, ...) WHERE t.k = v.k" (PostgreSQL): a
    // server then matches each row once, rather than reading a CASE list for every row.
    virtual bool updatesFromValues() const { return false; }

    // The name a SELECT gives column `index` (from 1) of a "(VALUES (...), (...))" in its
    // FROM; empty where a VALUES list cannot stand there untyped and unnamed.
    virtual QString valuesColumn(int) const { return {}; }


    // Savepoints, for a transaction inside another: set, forget (nothing on SQL Server, which
    // keeps them to the end) and go back to.
    virtual QString savepointSql(const QString& name) const { return QStringLiteral("SAVEPOINT ") + name; }
    virtual QString releaseSavepointSql(const QString& name) const { return QStringLiteral("RELEASE SAVEPOINT ") + name; }
    virtual QString rollbackToSavepointSql(const QString& name) const
    {
        return QStringLiteral("ROLLBACK TO SAVEPOINT ") + name;
    }
    // Whether those statements can be prepared once and run again (SQLite); PostgreSQL
    // prepares no savepoint statement, so elsewhere each runs as plain text.
    virtual bool preparesSavepoints() const { return false; }

    // A lock that this connection's session holds on the server until it is released or the
    // session ends (so a job that dies lets go of it), for one payroll job at a time across
    // every machine of the store. Waits up to waitMs. Databases without a server (SQLite)
    // have nothing to lock: true. `error` says why it was not taken.
    virtual bool takeSessionLock(QSqlDatabase& db, const QString& name, int waitMs, QString* error) const;
    virtual void releaseSessionLock(QSqlDatabase& db, const QString& name) const;

    // The machine of a server setting, whose clock this computer follows; empty for none.
    virtual QString serverMachine(const QString& server) const = 0;
    // The server a local-mode run uses on this computer.
    virtual QString localServer(const QString& computerName, const QString& safeFolder) const = 0;
};

std::unique_ptr<Dialect> makeDialect(Provider provider);

} // namespace zol
