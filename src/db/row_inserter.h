#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>

namespace zol {

class Database;
struct TableDef;

// New rows of one table, written with as few INSERT statements as the databases allow: the
// rows taken from the table's record buffer go out as multi-row "INSERT ... VALUES (...),
// (...)" statements (on SQLite "INSERT ... SELECT ... FROM (VALUES ...)", see write()). A
// statement costs far more than a row, and a run writes thousands of rows of the same shape.
//
// A field that holds what a cleared buffer holds (blanks, zero) goes in as that constant
// instead of a bound value: the same row, for a fraction of the binding work. Rows whose
// blank fields differ go in separate statements.
class RowInserter {
public:
    RowInserter(Database& db, short table);

    // Takes the table's record buffer as the next row, its amounts rounded to their columns'
    // places (the buffer then holds what the row will hold). False, with the error set, when
    // the table is not registered or an amount is beyond what can be stored: nothing of that
    // row is taken.
    bool add();
    // Writes the rows taken so far and forgets them. False, with the error set, when a
    // statement fails; the rows written before it stay for the caller's transaction to undo.
    bool flush();
    qsizetype pending() const { return rows_.size(); }

    // The most values one statement binds and the most rows it holds: below every provider's
    // limit (999 variables in older SQLite, 2,100 parameters and 1,000 rows on SQL Server).
    static constexpr int kMaxBinds = 999;
    static constexpr int kMaxRows = 64;

private:
    struct Row {
        QByteArray shape;       // per column: 'b' its blank constant, 'v' bound
        QVariantList values;    // the bound values, in column order
    };
    bool write(qsizetype first, qsizetype count);

    Database& db_;
    short table_;
    const TableDef* def_;
    QList<Row> rows_;
};

} // namespace zol
