#pragma once

#include "db/table_def.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace zol {

class Database;
struct DbContext;

// Fills registry row `table` from its description and creates the table (with its indexes)
// when the database lacks it; then runs the description's afterRegister. `storeNumberText`
// follows the SqlName of the tables that take one; a non-empty `tableName` replaces the
// logical and SQL names. False (db.lastError() set, nothing shown) when the table could
// not be created or afterRegister failed.
bool RegisterTable(Database& db, short table, const TableDef& def, const QString& dataFolder,
                   const QString& storeNumberText = {}, const QString& tableName = {});

// True when the database has a user table of that name (compared upper-cased).
bool TableExists(Database& db, const QString& sqlName);
// Runs the row's CreateSql and every piece of its IndexSql, in one transaction: all or none.
bool CreateTable(Database& db, short table);
// Renames a column of `tableName`; false when the database refused (no such column).
bool RenameColumn(Database& db, const QString& tableName, const QString& oldName,
                  const QString& newName);

// Stores the key segments (column numbers and values) in the shared store and the row's
// SegmentCount. Text values holding NUL become blanks of their length; apostrophes stay
// as they are (values are bound, never quoted into a statement).
void SetKeySegments(Database& db, short table, const QList<int>& columns,
                    const QList<QVariant>& values);

// The value of column `column` (table column order) of the table's current record.
QVariant FieldValue(Database& db, short table, int column);
// Writes a value into that column of the current record, when it has a row; a text that
// is blank after trimming is written as "".
void SetFieldValue(Database& db, short table, int column, const QVariant& value);

// The suite's quoting of a text for a literal: NUL anywhere gives blanks of the same
// length; a text already holding "''" is returned as it is; otherwise each apostrophe is
// doubled (doubleQuotes) or becomes a blank.
QString SqlQuote(const QString& value, bool doubleQuotes);

// Start-up: opens the database (settings, server, database check), registers table 0 and
// reads the company record, then registers the other tables by the store type, with the
// descriptions from `catalog` (table number -> description, nullptr for none; the suite's
// tables are in tables/table_catalog.h). False when the start cannot go on (the reason has
// been shown).
using TableCatalog = std::function<const TableDef*(short table)>;
bool OpenTables(DbContext& state, const TableCatalog& catalog);
// Marks every open table closed.
void CloseAllTables(DbContext& state);

} // namespace zol
