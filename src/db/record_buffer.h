#pragma once

#include "db/table_def.h"
#include "platform/currency.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <variant>
#include <vector>

namespace zol {

// One table's record buffer: a typed field per column, in column order. Text is always held
// blank-padded (or cut) to its column's width; integers are 16 or 32 bits, money is exact,
// REAL is a 32-bit float. Values read from any database are normalised on the way in.
class RecordBuffer {
public:
    using Field = std::variant<QString, std::int16_t, std::int32_t, Currency, float>;

    RecordBuffer() = default;
    explicit RecordBuffer(const QList<ColumnDef>& columns);

    int size() const { return static_cast<int>(fields_.size()); }
    const ColumnDef& column(int index) const { return columns_[index]; }
    const QList<ColumnDef>& columns() const { return columns_; }
    int indexOf(const QString& name) const;   // -1 when there is no such column

    // Typed reads; a wrong type or column number gives the type's empty value.
    QString text(int column) const;
    std::int16_t int16(int column) const;
    std::int32_t int32(int column) const;
    Currency money(int column) const;
    float real(int column) const;

    // Typed writes; text is padded or cut to the width.
    void setText(int column, const QString& value);
    void setInt16(int column, std::int16_t value);
    void setInt32(int column, std::int32_t value);
    void setMoney(int column, Currency value);
    void setReal(int column, float value);

    const Field& field(int column) const { return fields_[static_cast<size_t>(column)]; }
    // The field as a QVariant (QString, int, Currency, float).
    QVariant value(int column) const;
    // Any value (from a driver or a caller), converted to the column's type: a NULL reads as
    // blanks or 0, a money text is parsed exactly, a money double rounded at once.
    void setValue(int column, const QVariant& value);

    // Every text to blanks, every number to 0.
    void clear();
    // Whether the field still holds what clear() put there (a text that was set again, even
    // to blanks, is not).
    bool isCleared(int column) const;

    // Converts a value to a column's field type (the rule of setValue).
    static Field normalise(const ColumnDef& column, const QVariant& value);
    static QVariant toVariant(const Field& field);

private:
    QList<ColumnDef> columns_;
    std::vector<Field> fields_;
    std::vector<Field> blank_;   // what clear() puts back
};

// Text padded with blanks, or cut, to `width` characters.
QString fixedWidth(const QString& text, int width);

} // namespace zol
