#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

class QSqlQuery;

namespace zol {

class Database;
class ResultRow;
struct DbContext;

// Operation codes of the record operations, in the numbering of the suite's older record
// manager. Codes not listed do nothing and succeed.
namespace op {
inline constexpr short Open = 0;
inline constexpr short Close = 1;
inline constexpr short Insert = 2;
inline constexpr short Update = 3;
inline constexpr short Delete = 4;
inline constexpr short Equal = 5;
inline constexpr short GetNext = 6;
inline constexpr short GetPrevious = 7;
inline constexpr short Greater = 8;
inline constexpr short GreaterOrEqual = 9;
inline constexpr short Less = 10;
inline constexpr short LessOrEqual = 11;
inline constexpr short GetFirst = 12;
inline constexpr short GetLast = 13;
inline constexpr short BeginTrans = 19;
inline constexpr short EndTrans = 20;
inline constexpr short AbortTrans = 21;
inline constexpr short GetNextAlt = 24;
inline constexpr short GetFirstAlt = 33;
inline constexpr short GetLastAlt = 34;
inline constexpr short GetPreviousAlt = 35;
inline constexpr short BySQL = 36;
} // namespace op

// The operation name of a code ("=", "Get Next", "BySQL"...); empty for a code that does nothing.
QString operationName(short opCode);

// The one entry to the data. True when a row was found or the operation was carried out;
// false when a read found nothing, an insert failed, or an error occurred (then
// db.lastError() is set; a read that merely found nothing leaves it empty).
//  - key: key number; -1 means no key for Get First / Get Last; in bypass mode a column number.
//  - bypass: 0 uses the record buffer (key from the buffer, buffer filled after a read,
//    written by Update); non-zero leaves the buffer alone and "=" ... "<=" compare column
//    `key` with the current record's value.
//  - spare: no effect.
//  - statement: for "BySQL" the statement to run; for a keyed read a statement to run
//    instead of the built one, and when empty on entry the built statement comes back in
//    it. Caller statements are in SQL Server form (TOP n) and may carry "?" placeholders
//    whose values come in `binds`.
bool RecordOp(Database& db, short table, short& opCode, short& key, short& bypass, short& spare,
              QString& statement, const QVariantList& binds = {});
bool RecordOp(DbContext& state, short table, short& opCode, short& key, short& bypass,
              short& spare, QString& statement, const QVariantList& binds = {});
// For callers that pass constants.
bool RecordOp(Database& db, short table, short opCode, short key, const QVariantList& binds = {});

// The pieces of RecordOp, for callers that need one directly.
bool KeyedRead(Database& db, short table, const QString& op, QString& statement,
               const QVariantList& binds = {});
bool ColumnRead(Database& db, short table, const QString& op, short column);
bool GetFirst(Database& db, short table, short key);
bool GetLast(Database& db, short table, short key);
bool GetNext(Database& db, short table, short key);
bool GetPrevious(Database& db, short table, short key);
bool BySql(Database& db, short table, const QString& statement, const QVariantList& binds = {});
// Writes the record buffer as a new row. False on any failure (a duplicate key included),
// nothing shown; db.lastError() keeps the reason for a log.
bool Insert(Database& db, short table);
// Saves the current record from its (edited) values; false with the optimistic-concurrency
// error when another program changed or removed the row since it was read.
bool UpdateCurrent(Database& db, short table);
bool DeleteCurrent(Database& db, short table);

// Opens the table's current record (its first row) and stores the result in IsOpen;
// creates the table when the database lacks it.
bool OpenTable(Database& db, short table);
bool OpenTable(DbContext& state, short table);
// Runs a statement that may return many rows; when keepClosed is false and it found rows,
// they become the table's current record set positioned on the first row (true). An empty
// result reopens the table (false); keepClosed gives false after running it.
bool OpenStatement(Database& db, const QString& statement, short table, bool keepClosed,
                   const QVariantList& binds = {});

// Runs a SELECT of some of the table's columns (named as its definition names them) and walks
// its rows forward, one at a time: each row is loaded into the table's record buffer (the
// columns selected; the others keep what they held) and `eachRow` is called; false from it
// stops the walk. Where the database lets a forward-only query stay open beside others
// (SQLite), nothing is held but the current row, so a walk over a million sales costs the
// memory of one; elsewhere the driver holds the selected columns. False, with the error set, when the statement fails or a row holds an
// amount that cannot be held.
bool StreamStatement(Database& db, short table, const QString& statement, const QVariantList& binds,
                     const std::function<bool()>& eachRow);
// The same, handing `eachRow` the row as well, for columns the statement joins from other
// tables (named so that they are no column of `table`).
bool StreamStatementRows(Database& db, short table, const QString& statement, const QVariantList& binds,
                         const std::function<bool(const ResultRow& row)>& eachRow);

// The optimistic-concurrency error of an update that found its row changed or gone.
QString RowNotLocatedForUpdate();

// Columns of a registered table as its statements name them ("SALEID, Invoice, ..."), for
// the reads that want a few columns rather than the whole row.
QString ColumnNames(const Database& db, short table, const QList<int>& columns);

// The key hook: sets the table's key segments for key number `key` from its record buffer.
// A key number the table does not define sets no segments.
void SetKeyFromBuffer(Database& db, short table, short key);
// The recordset-to-buffer hook: copies the current record into the record buffer. False,
// with the error set, when an amount of the record cannot be held (a NaN or an amount beyond
// the currency's range, left by another program): a bad row must not turn into a huge
// number in a calculation.
bool ReadBuffer(Database& db, short table);
// The buffer-to-recordset hook: writes the record buffer into the current record.
void WriteBuffer(Database& db, short table);

} // namespace zol
