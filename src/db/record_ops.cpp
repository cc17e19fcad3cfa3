/*
 * Carries out record operations on a table: keyed reads, first/last and next/previous reads, reads
 * by caller SQL, inserts, updates and deletes of the current row, and opening tables. Reads build
 * a statement from the table's key segments, from one column, or from the caller's text, and make
 * the rows they find the table's RecordSet. Statements they build are cached on the Database under
 * a shape key. ReadBuffer then copies the current row into the table's RecordBuffer. WriteBuffer
 * moves buffer values back into the RecordSet, and UpdateCurrent and DeleteCurrent find the row
 * again by the values its identity columns held when read. RecordOp maps an operation code onto
 * these, and errors are recorded on the Database.
 */
#include "db/record_ops.h"

#include "db/database.h"
#include "db/result_row.h"
#include "db/row_inserter.h"
#include "db/statements.h"
#include "db/table_registry.h"
#include "platform/dialogs.h"
#include "db/db_context.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zol {

namespace {

const QString kNotLocatedDelete = QStringLiteral(
    "Row cannot be located for deleting. Some values may have been changed since it was last read.");

// The registered table, or nullptr with the error set.
const TableDef* registered(Database& db, short table)
{
    const TableDef* def = db.tableDef(table);
    if (!def)
        db.setError(QStringLiteral("Table %1 is not registered.").arg(table));
    return def;
}

// A value as it is bound for a column: text without NUL, money exact where the database
// takes it so, REAL as the float it is.
QVariant bindValue(const Dialect& dialect, const ColumnDef& column, const QVariant& value)
{
    // A NULL goes as it came, not as the blanks or 0 that normalise would make of it.
    if (value.isNull())
        return value;
    // First converted by the column's rule, so the text "12.7" bound for a SmallInt column goes as
    // 13, and text for a Char column is padded to its width.
    const QVariant v = RecordBuffer::toVariant(RecordBuffer::normalise(column, value));
    switch (column.type) {
    case ColumnType::Char: {
        QString text = v.toString();
        // NUL characters become blanks before binding.
        text.replace(QChar(u'\0'), QLatin1Char(' '));
        return text;
    }
    case ColumnType::Decimal:
        // The dialect decides how an exact amount is bound for its database.
        return dialect.moneyValue(v.value<Currency>());
    default:
        return v;
    }
}

// The key segments of the table as statement pieces; false (error set) when a segment
// names no column of the table.
bool segmentSql(Database& db, const TableDef& def, short count, QList<KeySegmentSql>* out,
                QString* shapeKey)
{
    // Takes the first count entries of db.KeyColumn in order. Each adds its column and parameter,
    // and adds its column number to the shape key, so segments on columns 2 and 0 add ",2,0".
    for (short i = 0; i < count; ++i) {
        const int c = db.KeyColumn[static_cast<size_t>(i)];
        if (c < 0 || c >= def.columns.size()) {
            db.setError(QStringLiteral("Key segment %1 of table %2 names no column.").arg(i + 1).arg(def.sqlName));
            return false;
        }
        out->append({db.dialect().column(def.columns[c].name), db.dialect().param(def.columns[c])});
        *shapeKey += QLatin1Char(',') + QString::number(c);
    }
    return true;
}

QVariant keyBind(Database& db, const TableDef& def, int segment)
{
    // Used after segmentSql has checked the segment's column. The value comes from db.KeyValue,
    // bound as the segment's column takes it.
    const int c = db.KeyColumn[static_cast<size_t>(segment)];
    return bindValue(db.dialect(), def.columns[c], db.KeyValue[static_cast<size_t>(segment)]);
}

void invalidKey(Database& db, short table, short key, short count)
{
    db.setError(QStringLiteral("Key %1 is not supported for table %2 (%3 segments).")
                    .arg(key)
                    .arg(db.tableInfo(table).SqlName)
                    .arg(count));
}

// Runs a read and makes its rows the table's current record set; when it finds nothing, the
// table is opened again so its first row is current, and the result is false.
bool openCandidate(Database& db, short table, QSqlQuery& query, const QVariantList& binds)
{
    if (!db.exec(query, binds))
        return false;
    // Rows are taken whole into a RecordSet. Finishing the query then releases its result while
    // the prepared statement stays ready to run again.
    RecordSet rows = RecordSet::fromQuery(query, db.tableDef(table));
    query.finish();
    if (rows.isEmpty()) {
        // The set is emptied before OpenTable, so a failed reopen leaves no rows from an earlier
        // read current.
        db.recordSet(table) = RecordSet();
        OpenTable(db, table);
        return false;
    }
    db.recordSet(table) = std::move(rows);
    return true;
}

bool openCandidateText(Database& db, short table, const QString& text, const QVariantList& binds)
{
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    // HighPrecision keeps NUMERIC values as text, so money is parsed exactly rather than through a
    // double.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.prepare(text)) {
        db.setError(query.lastError());
        return false;
    }
    return openCandidate(db, table, query, binds);
}

QString shapeKey(const char* op, short table, const Database& db)
{
    // The operation letter, table number and SQL name, such as "K|3|T"; callers append the
    // operator, segments or column.
    return QLatin1String(op) + QLatin1Char('|') + QString::number(table) + QLatin1Char('|')
        + db.tableInfo(table).SqlName;
}

QStringList indexColumns(const QString& columnList)
{
    // For example, "(A, B);" gives A and B; empty parts are dropped.
    QString inner = columnList;
    inner.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char(';'));
    QStringList names;
    for (const QString& part : inner.split(QLatin1Char(',')))
        if (!part.trimmed().isEmpty())
            names.append(part.trimmed());
    return names;
}

// The columns that find the current row again: the description's identity when a unique
// index covers exactly those columns, else every column.
QList<int> rowIdentity(const TableDef& def)
{
    if (!def.identityColumns.isEmpty()) {
        for (const IndexDef& index : def.indexes) {
            // Only an index whose prefix contains UNIQUE, in any letter case, is considered.
            if (!index.prefix.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
                continue;
            QList<int> cols;
            for (const QString& name : indexColumns(index.columnList))
                cols.append(def.columnIndex(name));
            // Compared as sorted lists, so column order does not matter: identity {2,0} matches a
            // unique index on columns 0 and 2.
            QList<int> a = cols, b = def.identityColumns;
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            if (a == b)
                return def.identityColumns;
        }
    }
    // Without such an index every column is matched, so the row is found only if no value in it
    // has changed since the read.
    QList<int> all;
    for (int c = 0; c < def.columns.size(); ++c)
        all.append(c);
    return all;
}

// Appends "col=?" or "col IS NULL" for the original value of field `field`.
void whereOriginal(const Database& db, const TableDef& def, const RecordSet& rows, int column,
                   QString* where, QVariantList* binds)
{
    // The original is the value as read, not what the record now holds, so a row changed by
    // another program since the read is not matched.
    const QVariant original = rows.originalValue(rows.fieldOfColumn(column));
    if (!where->isEmpty())
        *where += QStringLiteral(" AND ");
    const QString name = db.dialect().column(def.columns[column].name);
    // NULL never equals a parameter in SQL, so it needs IS NULL.
    if (original.isNull()) {
        *where += name + QStringLiteral(" IS NULL");
    } else {
        *where += name + QLatin1Char('=') + db.dialect().param(def.columns[column]);
        binds->append(bindValue(db.dialect(), def.columns[column], original));
    }
}

// The WHERE that finds the current row as it was read; false (error set) when the
// selection lacks a column it needs.
bool identityWhere(Database& db, const TableDef& def, const RecordSet& rows,
                   const QList<int>& extraColumns, QString* where, QVariantList* binds)
{
    // Changed columns are added to the identity, so an update also requires each changed column to
    // still hold the value it was read with.
    QList<int> columns = rowIdentity(def);
    for (int c : extraColumns)
        if (!columns.contains(c))
            columns.append(c);
    for (int c : columns) {
        // A column missing from the selection has no original value to match on.
        if (rows.fieldOfColumn(c) < 0) {
            db.setError(QStringLiteral("The current record of %1 lacks the column %2 that identifies its row.")
                            .arg(def.sqlName, def.columns[c].name));
            return false;
        }
        whereOriginal(db, def, rows, c, where, binds);
    }
    return true;
}

bool runWrite(Database& db, const QString& text, const QVariantList& binds, int* affected)
{
    // Each write is cached under "W|" plus its full text, so each distinct statement text is
    // prepared once.
    QSqlQuery* query = db.preparedQuery(QStringLiteral("W|") + text, [&] { return text; });
    if (!query || !db.exec(*query, binds))
        return false;
    *affected = query->numRowsAffected();
    query->finish();
    return true;
}

// The registered table's current row for Update or Delete; nullptr with the error set.
RecordSet* currentRow(Database& db, short table, const char* verb, const TableDef** def)
{
    *def = registered(db, table);
    if (!*def)
        return nullptr;
    RecordSet& rows = db.recordSet(table);
    // At eof there is no current row to change.
    if (rows.eof()) {
        db.setError(QStringLiteral("%1 has no current record to %2.").arg((*def)->sqlName, QLatin1String(verb)));
        return nullptr;
    }
    return &rows;
}

bool isKeyedOp(const QString& name)
{
    return name == QLatin1String("=") || name == QLatin1String(">") || name == QLatin1String(">=")
        || name == QLatin1String("<") || name == QLatin1String("<=");
}

} // namespace

QString operationName(short opCode)
{
    // The Alt codes share the name of their main code. An unknown code gives an empty name, which
    // RecordOp treats as nothing to do.
    switch (opCode) {
    case op::Open: return QStringLiteral("Open");
    case op::Close: return QStringLiteral("Close");
    case op::Insert: return QStringLiteral("Insert");
    case op::Update: return QStringLiteral("Update");
    case op::Delete: return QStringLiteral("Delete");
    case op::Equal: return QStringLiteral("=");
    case op::GetNext:
    case op::GetNextAlt: return QStringLiteral("Get Next");
    case op::GetPrevious:
    case op::GetPreviousAlt: return QStringLiteral("Get Previous");
    case op::Greater: return QStringLiteral(">");
    case op::GreaterOrEqual: return QStringLiteral(">=");
    case op::Less: return QStringLiteral("<");
    case op::LessOrEqual: return QStringLiteral("<=");
    case op::GetFirst:
    case op::GetFirstAlt: return QStringLiteral("Get First");
    case op::GetLast:
    case op::GetLastAlt: return QStringLiteral("Get Last");
    case op::BeginTrans: return QStringLiteral("Begin Trans");
    case op::EndTrans: return QStringLiteral("End Trans");
    case op::AbortTrans: return QStringLiteral("Abort Trans");
    case op::BySQL: return QStringLiteral("BySQL");
    default: return {};
    }
}

void SetKeyFromBuffer(Database& db, short table, short key)
{
    const TableDef* def = db.tableDef(table);
    // An unregistered table returns without setting an error.
    if (!def)
        return;
    const auto it = def->keys.find(key);
    if (it == def->keys.end()) {
        // A key the table does not define clears the key segments.
        SetKeySegments(db, table, {}, {});
        return;
    }
    QList<QVariant> values;
    const RecordBuffer& buffer = db.buffer(table);
    // Each column of the key, in the key's order, with the value the buffer now holds.
    for (int c : it->second)
        values.append(buffer.value(c));
    SetKeySegments(db, table, it->second, values);
}

namespace {

// One value read from the database into its buffer field. False, with the error set, for an
// amount that cannot be held (a NaN or an amount beyond the currency's range, left by another
// program): a bad row must not turn into a huge number in a calculation.
bool loadField(Database& db, short table, RecordBuffer& buffer, int column, const QVariant& value)
{
    // Stored first, even when it proves bad, so the buffer always holds what the row held.
    buffer.setValue(column, value);
    // Only a money column can fail here; every other column is accepted.
    if (buffer.column(column).type != ColumnType::Decimal || buffer.money(column).isValid())
        return true;
    db.setError(QStringLiteral("%1 of a row of %2 holds %3, which is not an amount this program can hold; the row "
                               "is not used.")
                    .arg(buffer.column(column).name, db.tableInfo(table).SqlName, value.toString()));
    return false;
}

} // namespace

bool ReadBuffer(Database& db, short table)
{
    // An invalid table number, or no current row, leaves the buffer as it was and counts as
    // success.
    if (!Database::validTable(table))
        return true;
    const RecordSet& rows = db.recordSet(table);
    RecordBuffer& buffer = db.buffer(table);
    if (rows.eof())
        return true;
    bool readable = true;
    for (int c = 0; c < buffer.size(); ++c) {
        const int f = rows.fieldOfColumn(c);
        // Columns the read did not select keep what the buffer held.
        if (f < 0)
            continue;
        // After the first bad amount the rest are still loaded but not checked, so a single error
        // is set and false is returned.
        if (readable)
            readable = loadField(db, table, buffer, c, rows.value(f));
        else
            buffer.setValue(c, rows.value(f));   // the first bad amount is the one reported
    }
    return readable;
}

// An amount as its DECIMAL(p,s) column keeps it: rounded to s places, half away from zero,
// before it is bound, so SQLite (which would keep every decimal) stores what PostgreSQL and
// SQL Server store. Other values are left as they are. False (error set) for an amount
// that cannot be held.
bool roundForColumn(Database& db, const TableDef& def, int column, QVariant* value)
{
    const ColumnDef& c = def.columns[column];
    if (c.type != ColumnType::Decimal || value->isNull())
        return true;
    // normalise for a Decimal column always gives a Currency, so the get holds.
    const Currency amount = std::get<Currency>(RecordBuffer::normalise(c, *value));
    if (!amount.isValid()) {
        db.setError(QStringLiteral("The amount for %1 of %2 is beyond what can be stored; nothing was written.")
                        .arg(c.name, def.sqlName));
        return false;
    }
    *value = QVariant::fromValue(amount.roundedTo(c.scale));
    return true;
}

void WriteBuffer(Database& db, short table)
{
    // An invalid table number is ignored.
    if (!Database::validTable(table))
        return;
    const RecordBuffer& buffer = db.buffer(table);
    const RecordSet& rows = db.recordSet(table);
    // Only the columns the current record holds: a read of a few columns leaves the rest of
    // a fifty-column buffer out, and their values need not be made at all.
    for (int c = 0; c < buffer.size(); ++c)
        if (rows.fieldOfColumn(c) >= 0)
            SetFieldValue(db, table, c, buffer.value(c));
}

bool KeyedRead(Database& db, short table, const QString& op, QString& statement, const QVariantList& binds)
{
    const TableDef* def = registered(db, table);
    if (!def)
        return false;
    // A caller's statement is used instead of building one. For "<" and "<=" reads, DESC is added
    // to the end of its text.
    if (!statement.isEmpty()) {
        QString text = statement;
        if (op.startsWith(QLatin1Char('<')))
            text += QStringLiteral(" DESC");
        return openCandidateText(db, table, db.dialect().statement(text), binds);
    }
    const short count = db.tableInfo(table).SegmentCount;
    // A keyed read takes one to six segments.
    if (count < 1 || count > 6) {
        invalidKey(db, table, -1, count);
        return false;
    }
    QList<KeySegmentSql> segments;
    // The operator comes before the segment columns, so each operator and segment set gets its own
    // prepared statement.
    QString key = shapeKey("K", table, db) + op;
    if (!segmentSql(db, *def, count, &segments, &key))
        return false;
    const QString sqlName = db.tableInfo(table).SqlName;
    const QString text = keyedReadSql(db.dialect(), sqlName, segments, op);
    // What the caller gets back: the statement without the ordering direction.
    statement = QString(text).remove(QStringLiteral(" DESC"));
    QSqlQuery* query = db.preparedQuery(key, [&] { return text; });
    if (!query)
        return false;
    QVariantList values;
    // Values are bound in segment order.
    for (short i = 0; i < count; ++i)
        values.append(keyBind(db, *def, i));
    return openCandidate(db, table, *query, values);
}

bool ColumnRead(Database& db, short table, const QString& op, short column)
{
    const TableDef* def = registered(db, table);
    if (!def)
        return false;
    const RecordSet& rows = db.recordSet(table);
    // The column must be in the current selection, because its value there is the value searched
    // for.
    if (column < 0 || column >= def->columns.size() || rows.fieldOfColumn(column) < 0) {
        db.setError(QStringLiteral("Column %1 is not in the current record of %2.").arg(column).arg(def->sqlName));
        return false;
    }
    if (rows.eof()) {
        db.setError(QStringLiteral("%1 has no current record.").arg(def->sqlName));
        return false;
    }
    const ColumnDef& c = def->columns[column];
    const QVariant value = bindValue(db.dialect(), c, rows.value(rows.fieldOfColumn(column)));
    const QString name = db.dialect().column(c.name);
    // The body is "* FROM table WHERE column op parameter", sorted descending for "<" and "<=",
    // and selectOne turns it into the dialect's statement.
    QString body = QStringLiteral("* FROM ") + db.tableInfo(table).SqlName + QStringLiteral(" WHERE ") + name
        + op + db.dialect().param(c);
    if (op.startsWith(QLatin1Char('<')))
        body += QStringLiteral(" ORDER BY ") + name + QStringLiteral(" DESC");
    const QString text = db.dialect().selectOne(body);
    // Cached per table, operator and column number.
    QSqlQuery* query = db.preparedQuery(shapeKey("C", table, db) + op + QString::number(column),
                                        [&] { return text; });
    return query && openCandidate(db, table, *query, {value});
}

namespace {

bool firstOrLast(Database& db, short table, short key, bool last)
{
    const TableDef* def = registered(db, table);
    if (!def)
        return false;
    QList<KeySegmentSql> segments;
    QString shape = shapeKey(last ? "L" : "F", table, db);
    // Key -1 reads without a key. Get Last then sorts by the first column, with no parameter, and
    // adds "|-1" to the shape key.
    if (key == -1) {
        if (last && !def->columns.isEmpty()) {
            segments.append({db.dialect().column(def->columns.first().name), QString()});
            shape += QStringLiteral("|-1");
        }
    } else {
        // Only Get First takes the key values from the buffer here; Get Last uses the segments
        // already set.
        if (!last)
            SetKeyFromBuffer(db, table, key);
        const short count = db.tableInfo(table).SegmentCount;
        // At most five segments. Get Last needs at least one, while Get First may have none.
        if (count > 5 || (last && count < 1)) {
            invalidKey(db, table, key, count);
            return false;
        }
        if (!segmentSql(db, *def, count, &segments, &shape))
            return false;
    }
    const QString sqlName = db.tableInfo(table).SqlName;
    QSqlQuery* query = db.preparedQuery(shape, [&] { return firstLastSql(db.dialect(), sqlName, segments, last); });
    return query && openCandidate(db, table, *query, {});
}

bool nextOrPrevious(Database& db, short table, short key, const QString& op)
{
    const TableDef* def = registered(db, table);
    if (!def)
        return false;
    SetKeyFromBuffer(db, table, key);
    const short count = db.tableInfo(table).SegmentCount;
    // Next and previous take one to five segments.
    if (count < 1 || count > 5) {
        invalidKey(db, table, key, count);
        return false;
    }
    QList<KeySegmentSql> segments;
    QString shape = shapeKey("N", table, db) + op;
    if (!segmentSql(db, *def, count, &segments, &shape))
        return false;
    const QString sqlName = db.tableInfo(table).SqlName;
    QSqlQuery* query = db.preparedQuery(shape, [&] { return nextPrevSql(db.dialect(), sqlName, segments, op); });
    if (!query)
        return false;
    QVariantList values;
    // Values are bound in the order nextPrevBindOrder lists the segments, which need not be
    // segment order.
    for (int segment : nextPrevBindOrder(db.dialect(), count))
        values.append(keyBind(db, *def, segment));
    return openCandidate(db, table, *query, values);
}

} // namespace

bool GetFirst(Database& db, short table, short key) { return firstOrLast(db, table, key, false); }
bool GetLast(Database& db, short table, short key) { return firstOrLast(db, table, key, true); }
bool GetNext(Database& db, short table, short key) { return nextOrPrevious(db, table, key, QStringLiteral(">")); }
bool GetPrevious(Database& db, short table, short key) { return nextOrPrevious(db, table, key, QStringLiteral("<")); }

bool BySql(Database& db, short table, const QString& statement, const QVariantList& binds)
{
    if (!registered(db, table))
        return false;
    return openCandidateText(db, table, db.dialect().statement(statement), binds);
}

bool OpenStatement(Database& db, const QString& statement, short table, bool keepClosed,
                   const QVariantList& binds)
{
    if (!registered(db, table))
        return false;
    // When the table is not kept closed, the statement's rows become the record set, as in BySql.
    if (!keepClosed)
        return openCandidateText(db, table, db.dialect().statement(statement), binds);
    // When kept closed, the statement only runs: no record set is made, and false is returned even
    // when it succeeds.
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    if (!query.prepare(db.dialect().statement(statement)) || !db.exec(query, binds)) {
        // db.exec may already have set its own error; only otherwise is the query's error used.
        if (!db.lastError().isSet())
            db.setError(query.lastError());
        return false;
    }
    query.finish();
    return false;
}

QString RowNotLocatedForUpdate()
{
    return QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read.");
}

QString ColumnNames(const Database& db, short table, const QList<int>& columns)
{
    // The columns' names in the dialect's quoting, joined with commas, so columns 0 and 2 give
    // their first and third names.
    const TableDef& def = *db.tableDef(table);
    QStringList names;
    for (int c : columns)
        names << db.dialect().column(def.columns[c].name);
    return names.join(QStringLiteral(", "));
}

bool StreamStatement(Database& db, short table, const QString& statement, const QVariantList& binds,
                     const std::function<bool()>& eachRow)
{
    return StreamStatementRows(db, table, statement, binds, [&eachRow](const ResultRow&) { return eachRow(); });
}

bool StreamStatementRows(Database& db, short table, const QString& statement, const QVariantList& binds,
                         const std::function<bool(const ResultRow& row)>& eachRow)
{
    const TableDef* def = registered(db, table);
    if (!def)
        return false;
    // Cleared first so that the result reflects only this walk.
    db.clearError();
    RecordBuffer& buffer = db.buffer(table);
    // Each field of the result goes to the buffer's column of its name, before the row is
    // handed on.
    QList<int> columnOf;
    bool loaded = true;
    const auto takeRow = [&](const ResultRow& row) {
        // The field-to-column map is built from the first row's names and reused. A field that
        // names no column maps to -1 and is skipped.
        if (columnOf.isEmpty())
            for (int f = 0; f < row.count(); ++f)
                columnOf << def->columnIndex(row.name(f));
        for (int f = 0; f < columnOf.size(); ++f) {
            const int c = columnOf[f];
            if (c >= 0 && !loadField(db, table, buffer, c, row.value(f))) {
                loaded = false;
                // A bad amount stops the walk, and loaded then makes the overall result false even
                // when the read itself succeeds.
                return false;
            }
        }
        return eachRow(row);
    };
    const QString text = db.dialect().statement(statement);
    if (db.dialect().streamsBesideOtherStatements())
        return db.read(QStringLiteral("walk|") + text, [&] { return text; }, binds, takeRow) && loaded;

    // Elsewhere the driver drops a forward-only query's rows when another statement runs:
    // the rows are read whole first.
    QSqlQuery query(db.connection());
    // A scrollable query keeps all the rows, so eachRow may run other statements in between.
    query.setForwardOnly(false);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.prepare(text)) {
        db.setError(query.lastError());
        return false;
    }
    return db.readRows(query, binds, takeRow) && loaded;
}

bool Insert(Database& db, short table)
{
    if (!registered(db, table))
        return false;
    RowInserter row(db, table);
    // The row is added and then flushed; both must succeed.
    return row.add() && row.flush();
}

bool UpdateCurrent(Database& db, short table)
{
    const TableDef* def = nullptr;
    RecordSet* current = currentRow(db, table, "update", &def);
    if (!current)
        return false;
    RecordSet& rows = *current;
    const QList<int> changedFields = rows.changedFields();
    // When no field changed, nothing is sent and the result is success.
    if (changedFields.isEmpty())
        return true;
    QString set;
    QVariantList binds;
    QList<int> changedColumns;
    for (int f : changedFields) {
        // Each changed field must map to a column of the table.
        const int c = rows.columnOfField(f);
        if (c < 0) {
            db.setError(QStringLiteral("The field %1 is not a column of %2.").arg(rows.fieldNames()[f], def->sqlName));
            return false;
        }
        changedColumns.append(c);
        if (!set.isEmpty())
            set += QStringLiteral(", ");
        set += db.dialect().column(def->columns[c].name) + QLatin1Char('=') + db.dialect().param(def->columns[c]);
        QVariant value = rows.value(f);
        // An amount is rounded to the column's scale before binding, and the rounded value is
        // stored back into the row.
        if (!roundForColumn(db, *def, c, &value))
            return false;
        rows.setValue(f, value); // kept as the row's value once the update is accepted
        binds.append(bindValue(db.dialect(), def->columns[c], value));
    }
    QString where;
    // The WHERE values are appended after the SET values, matching the order of placeholders in
    // the text.
    if (!identityWhere(db, *def, rows, changedColumns, &where, &binds))
        return false;
    const QString text = QStringLiteral("UPDATE ") + db.tableInfo(table).SqlName + QStringLiteral(" SET ") + set
        + QStringLiteral(" WHERE ") + where;
    int affected = 0;
    if (!runWrite(db, text, binds, &affected))
        return false;
    // No row changed means the identity values no longer match, as when another program changed
    // one of those columns after the read.
    if (affected < 1) {
        db.setError(RowNotLocatedForUpdate());
        return false;
    }
    // The changes are accepted only after the row was found and written.
    rows.acceptChanges();
    return true;
}

bool DeleteCurrent(Database& db, short table)
{
    const TableDef* def = nullptr;
    RecordSet* current = currentRow(db, table, "delete", &def);
    if (!current)
        return false;
    RecordSet& rows = *current;
    QString where;
    QVariantList binds;
    // Only the identity columns; a delete adds no changed columns.
    if (!identityWhere(db, *def, rows, {}, &where, &binds))
        return false;
    int affected = 0;
    if (!runWrite(db, QStringLiteral("DELETE FROM ") + db.tableInfo(table).SqlName + QStringLiteral(" WHERE ") + where,
                  binds, &affected))
        return false;
    if (affected < 1) {
        db.setError(kNotLocatedDelete);
        return false;
    }
    // The current row is removed from the set only after the database confirmed the delete.
    rows.removeCurrent();
    return true;
}

bool OpenTable(Database& db, short table)
{
    if (!Database::validTable(table))
        return false;
    TableInfo& row = db.tableInfo(table);
    // Connects on demand. A failure shows a critical message and marks the table closed.
    if (!db.Connected() && !db.ConnectDatabase()) {
        db.dialogs().message(QStringLiteral("Failed to connect to database. "),
                             QStringLiteral("Database Connection Error"), MessageIcon::Critical);
        row.IsOpen = false;
        return false;
    }
    // A table with no SQL name is marked open without running any query.
    if (row.SqlName.trimmed().isEmpty()) {
        row.IsOpen = true;
        return true;
    }
    const auto openFirst = [&]() -> bool {
        // The read is cached under "O|table|name".
        QSqlQuery* query = db.preparedQuery(shapeKey("O", table, db),
                                            [&] { return db.dialect().selectOne(QStringLiteral("* FROM ") + row.SqlName); });
        if (!query || !db.exec(*query, {}))
            return false;
        db.recordSet(table) = RecordSet::fromQuery(*query, db.tableDef(table));
        query->finish();
        return true;
    };
    bool result = openFirst();
    // A missing table is created and the read tried once more; any other failure is kept.
    if (!result && db.dialect().isMissingTable(db.lastSqlError())) {
        db.clearError();
        result = CreateTable(db, table) && openFirst();
    }
    if (!result) {
        const DbError error = db.lastError();
        // The error number and text are shown together in one message ending in a carriage return.
        db.dialogs().message(error.number + QStringLiteral("    Open Table Error    ") + error.text
                             + QLatin1Char('\r'));
    }
    row.IsOpen = result;
    return result;
}

bool OpenTable(DbContext& state, short table)
{
    // False when the context holds no database.
    return state.database && OpenTable(*state.database, table);
}

bool RecordOp(Database& db, short table, short& opCode, short& key, short& bypass, short& spare,
              QString& statement, const QVariantList& binds)
{
    Q_UNUSED(spare);
    db.clearError();
    const QString name = operationName(opCode);
    // Unknown codes, and Open, Close, Begin Trans and End Trans, succeed without doing anything.
    if (name.isEmpty() || opCode == op::Open || opCode == op::Close || opCode == op::BeginTrans
        || opCode == op::EndTrans)
        return true;
    if (opCode == op::AbortTrans) {
        // Abort Trans only clears the table's transaction mark, and only for a valid table number.
        if (Database::validTable(table))
            db.tableInfo(table).TransactionMark = false;
        return true;
    }
    if (!registered(db, table))
        return false;

    const bool firstLast = name == QLatin1String("Get First") || name == QLatin1String("Get Last");
    // With bypass 0, the key values for keyed and first/last reads come from the buffer.
    if ((isKeyedOp(name) || firstLast) && bypass == 0)
        SetKeyFromBuffer(db, table, key);

    bool result = true;
    if (opCode == op::Insert) {
        result = Insert(db, table);
    } else if (opCode == op::Update) {
        // With bypass 0, the buffer is first written into the current record, so UpdateCurrent
        // sees its values as changes.
        if (bypass == 0)
            WriteBuffer(db, table);
        result = UpdateCurrent(db, table);
    } else if (opCode == op::Delete) {
        result = DeleteCurrent(db, table);
    } else if (isKeyedOp(name)) {
        // With bypass set, key is taken as a column number, and the read compares that column with
        // its current value. Otherwise it is a keyed read on the key segments.
        result = bypass != 0 ? ColumnRead(db, table, name, key) : KeyedRead(db, table, name, statement, binds);
    } else if (name == QLatin1String("Get Next")) {
        result = GetNext(db, table, key);
    } else if (name == QLatin1String("Get Previous")) {
        result = GetPrevious(db, table, key);
    } else if (name == QLatin1String("Get First")) {
        result = GetFirst(db, table, key);
    } else if (name == QLatin1String("Get Last")) {
        result = GetLast(db, table, key);
    } else if (opCode == op::BySQL) {
        // BySQL returns at once, so its rows are not read into the buffer.
        return BySql(db, table, statement, binds);
    }

    // After a successful read with bypass 0, the current row is copied into the buffer, and a bad
    // amount there makes the result false.
    if (result && bypass == 0 && (isKeyedOp(name) || firstLast || name.startsWith(QLatin1String("Get "))))
        result = ReadBuffer(db, table);
    return result;
}

bool RecordOp(DbContext& state, short table, short& opCode, short& key, short& bypass,
              short& spare, QString& statement, const QVariantList& binds)
{
    if (!state.database) {
        return false;
    }
    return RecordOp(*state.database, table, opCode, key, bypass, spare, statement, binds);
}

bool RecordOp(Database& db, short table, short opCode, short key, const QVariantList& binds)
{
    // Bypass and spare start at 0 with no statement. The local opCode and key copies absorb any
    // changes RecordOp makes to them.
    short bypass = 0;
    short spare = 0;
    QString statement;
    return RecordOp(db, table, opCode, key, bypass, spare, statement, binds);
}

} // namespace zol
