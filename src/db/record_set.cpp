/*
 * Copies a query's rows to the client and tracks edits to the current row. fromQuery reads the
 * field names, maps fields to table columns in both directions, then reads every row, normalising
 * the values of table columns through RecordBuffer. value and setValue work on a copy of the
 * current row that the first edit makes; changedFields compares that copy with the row as read.
 * acceptChanges or removeCurrent settle the copy after a write succeeds, and moving the position
 * drops it.
 */
#include "db/record_set.h"

#include "db/record_buffer.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <utility>

namespace zol {

namespace {

// The column descriptions are shared with the table's and read through std::as_const:
// indexing a set's own list would copy every description of the table for each statement.
QVariant canonical(const ColumnDef& column, const QVariant& value)
{
    // Normalising and converting back gives read values and set values one form, so they can be
    // compared by equality.
    return RecordBuffer::toVariant(RecordBuffer::normalise(column, value));
}

} // namespace

RecordSet RecordSet::fromQuery(QSqlQuery& query, const TableDef* def)
{
    RecordSet set;
    set.open_ = true;
    const QSqlRecord record = query.record();
    const int count = record.count();
    set.fieldNames_.reserve(count);
    for (int i = 0; i < count; ++i)
        set.fieldNames_.append(record.fieldName(i));

    if (def) {
        set.columns_ = def->columns;
        const int columns = static_cast<int>(def->columns.size());
        // Both maps start at -1 throughout; only matched field/column pairs are set below.
        set.columnOfField_.fill(-1, count);
        set.fieldOfColumn_.fill(-1, columns);
        // "SELECT *" of the table itself: fields in column order.
        const bool inOrder = count == columns && count > 0
            && set.fieldNames_.first().compare(def->columns.first().name, Qt::CaseInsensitive) == 0
            && set.fieldNames_.last().compare(def->columns.last().name, Qt::CaseInsensitive) == 0;
        int next = 0;   // a selection names its columns mostly in column order: look there first
        for (int f = 0; f < count; ++f) {
            // When the selection is not in column order, the search starts just past the last
            // match; a miss gives -1, so the next search starts again from column 0.
            const int c = inOrder ? f : def->columnIndex(set.fieldNames_[f], next);
            next = c + 1;
            // A column selected twice maps only to its first field; the later field stays -1 and
            // keeps the driver's value.
            if (c >= 0 && set.fieldOfColumn_[c] < 0) {
                set.columnOfField_[f] = c;
                set.fieldOfColumn_[c] = f;
            }
        }
    } else {
        set.columnOfField_.fill(-1, count);
    }

    while (query.next()) {
        QVariantList row;
        row.reserve(count);
        for (int f = 0; f < count; ++f) {
            QVariant v = query.value(f);
            const int c = set.columnOfField_[f];
            // NULLs skip normalisation and stay NULL.
            if (c >= 0 && !v.isNull())
                v = canonical(std::as_const(set.columns_)[c], v);
            row.append(std::move(v));
        }
        set.rows_.append(std::move(row));
    }
    return set;
}

int RecordSet::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fieldNames_.size(); ++i)
        if (fieldNames_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int RecordSet::fieldOfColumn(int column) const
{
    if (column < 0 || column >= fieldOfColumn_.size())
        return -1;
    return fieldOfColumn_[column];
}

QVariant RecordSet::value(int field) const
{
    if (eof() || field < 0 || field >= fieldCount())
        return {};
    // Once the row is edited, reads see the edited copy rather than the values read.
    if (!edited_.isEmpty())
        return edited_[field];
    return rows_[position_][field];
}

QVariant RecordSet::originalValue(int field) const
{
    if (eof() || field < 0 || field >= fieldCount())
        return {};
    return rows_[position_][field];
}

void RecordSet::setValue(int field, const QVariant& value)
{
    if (eof() || field < 0 || field >= fieldCount())
        return;
    // The first edit copies the whole row, so originalValue still returns what was read.
    if (edited_.isEmpty())
        edited_ = rows_[position_];
    const int c = columnOfField_[field];
    edited_[field] = c >= 0 ? canonical(std::as_const(columns_)[c], value) : value;
}

QList<int> RecordSet::changedFields() const
{
    QList<int> changed;
    if (eof() || edited_.isEmpty())
        return changed;
    const QVariantList& original = rows_[position_];
    for (int f = 0; f < fieldCount(); ++f) {
        const int c = columnOfField_[f];
        // Both sides are normalised, so an edit that normalises to the value read is not counted
        // as changed.
        const bool same = c >= 0 ? canonical(columns_[c], original[f]) == canonical(columns_[c], edited_[f])
                                 : original[f] == edited_[f];
        if (!same)
            changed.append(f);
    }
    return changed;
}

void RecordSet::acceptChanges()
{
    if (eof() || edited_.isEmpty())
        return;
    rows_[position_] = edited_;
    edited_.clear();
}

void RecordSet::removeCurrent()
{
    if (eof())
        return;
    // The row after it takes position_, so the set is then on the next row, or at eof when the
    // last row went.
    rows_.removeAt(position_);
    edited_.clear();
}

} // namespace zol
