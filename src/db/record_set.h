#pragma once

#include "db/table_def.h"

#include <QList>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

namespace zol {

// The rows a statement selected, held client-side with the values they had when read, so
// that "Update" can write only what changed and find the row by what it was. Values of a
// table's own columns are normalised (text padded to its width, money exact, NULL kept as
// NULL); other fields keep what the driver gave.
class RecordSet {
public:
    RecordSet() = default;

    // Reads every row of an executed query. `def` maps the fields to the table's columns
    // (by name; a plain "SELECT *" in column order is taken as it stands).
    static RecordSet fromQuery(QSqlQuery& query, const TableDef* def);

    bool isOpen() const { return open_; }
    int fieldCount() const { return static_cast<int>(fieldNames_.size()); }
    const QStringList& fieldNames() const { return fieldNames_; }
    int fieldIndex(const QString& name) const;  // case-insensitive; -1 when absent
    // The field that holds column `column` of the table; -1 when the selection lacks it.
    int fieldOfColumn(int column) const;
    // The table column a field holds; -1 for a field of no table column.
    int columnOfField(int field) const
    {
        return field >= 0 && field < columnOfField_.size() ? columnOfField_[field] : -1;
    }

    int rowCount() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    int position() const { return position_; }
    bool eof() const { return position_ >= rowCount(); }
    void moveFirst() { position_ = 0; edited_.clear(); }
    void moveNext() { if (position_ < rowCount()) ++position_; edited_.clear(); }

    // The current row's value of a field (as edited); invalid when there is no current row.
    QVariant value(int field) const;
    QVariant originalValue(int field) const;
    void setValue(int field, const QVariant& value);
    // Fields of the current row whose value differs from the one read.
    QList<int> changedFields() const;
    // After a successful update: the written values become the row's original ones.
    void acceptChanges();
    // After a successful delete: the current row leaves the set.
    void removeCurrent();

private:
    bool open_ = false;
    QList<ColumnDef> columns_;   // the table's columns (shared, not copied)
    QStringList fieldNames_;
    QList<int> columnOfField_;   // field -> table column, -1 for other fields
    QList<int> fieldOfColumn_;   // table column -> field, -1 when not selected
    QList<QVariantList> rows_;   // original values
    QVariantList edited_;        // the current row as edited; empty when untouched
    int position_ = 0;
};

} // namespace zol
