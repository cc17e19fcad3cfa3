/*
 * Holds one table row as typed fields and converts any incoming QVariant to its column's type on
 * the way in. normalise holds the conversion rule that the constructor and setValue use: text is
 * padded or cut to the column width, integers are rounded, money goes through Currency, and REAL
 * narrows to float. The constructor builds a cleared row once and keeps it in blank_, which
 * clear() copies back and isCleared compares against. setText, setInt16, setInt32 and setMoney
 * store directly when the column already has their type and otherwise fall back to setValue.
 * setReal always goes through setValue.
 */
#include "db/record_buffer.h"

#include <cmath>
#include <limits>

namespace zol {

namespace {

// Reads a value as a whole number of type Int. NULL, text that is not a number, infinities and NaN
// all read as 0.
template <typename Int>
Int toInteger(const QVariant& value)
{
    if (value.isNull())
        return 0;
    bool ok = false;
    const qlonglong whole = value.toLongLong(&ok);
    // A value that reads as a whole number is cast straight to Int.
    if (ok)
        return static_cast<Int>(whole);
    // A NUMERIC column may come as "3.0000" or 3.0.
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0;
    // Rounded half away from zero, so the text "2.5" gives 3 and "-2.5" gives -3.
    const double r = std::round(d);
    // The range is checked before the cast because casting an out-of-range double to an integer is
    // undefined. For int16 this limits values to -32768..32767.
    if (r < static_cast<double>(std::numeric_limits<Int>::min())
        || r > static_cast<double>(std::numeric_limits<Int>::max()))
        return 0;
    return static_cast<Int>(r);
}

Currency toCurrency(const QVariant& value)
{
    // NULL gives the default Currency.
    if (value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>();
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Binary floating values are converted by fromDouble.
        return Currency::fromDouble(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Whole numbers become whole amounts exactly.
        return Currency::fromWhole(value.toLongLong());
    default:
        break;
    }
    // Exact decimal text (the drivers' high-precision form, or a caller's text).
    if (const auto parsed = Currency::parse(value.toString()))
        return *parsed;
    // As a last resort, any text that reads as a double; anything else, such as "abc", gives the
    // default Currency.
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? Currency::fromDouble(d) : Currency();
}

QString toText(const QVariant& value)
{
    if (value.isNull())
        return {};
    // Money is spelled by Currency's own toText(4); every other value is spelled as QVariant
    // writes it.
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toText(4);
    return value.toString();
}

} // namespace

QString fixedWidth(const QString& text, int width)
{
    // A width of 0 or less leaves the text alone. Otherwise, at width 4, "AB" gives "AB  " and
    // "ABCDE" gives "ABCD".
    if (width <= 0)
        return text;
    if (text.size() >= width)
        return text.left(width);
    return text + QString(width - text.size(), QLatin1Char(' '));
}

RecordBuffer::RecordBuffer(const QList<ColumnDef>& columns) : columns_(columns)
{
    // Each field starts as the column's conversion of NULL: blanks of the column's width for text,
    // and 0 for numbers.
    fields_.reserve(static_cast<size_t>(columns.size()));
    for (const ColumnDef& c : columns)
        fields_.push_back(normalise(c, QVariant()));
    // The copy shares each blank string's characters with fields_ through Qt's implicit sharing,
    // and isCleared relies on that.
    blank_ = fields_;
}

int RecordBuffer::indexOf(const QString& name) const
{
    // The search is linear and ignores case, so "Name" finds a column called "NAME". The first
    // match wins.
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

RecordBuffer::Field RecordBuffer::normalise(const ColumnDef& column, const QVariant& value)
{
    switch (column.type) {
    case ColumnType::Char:
        return fixedWidth(toText(value), column.width);
    case ColumnType::SmallInt:
        return toInteger<std::int16_t>(value);
    case ColumnType::Integer:
        return toInteger<std::int32_t>(value);
    case ColumnType::Decimal:
        return toCurrency(value);
    case ColumnType::Real:
        return value.isNull() ? 0.0f : static_cast<float>(value.toDouble());
    }
    // Reached only for a type value outside the cases above.
    return QString();
}

bool RecordBuffer::isCleared(int column) const
{
    const Field& field = fields_[static_cast<size_t>(column)];
    const Field& blank = blank_[static_cast<size_t>(column)];
    // Text is compared by the address of its characters. This matches only while the field still
    // shares the buffer that clear() copied from blank_, because a set stores a different string.
    if (const QString* text = std::get_if<QString>(&field))
        return text->constData() == std::get<QString>(blank).constData();
    // Numbers compare by value, so a number set to 0 again still reads as cleared.
    return field == blank;
}

QVariant RecordBuffer::toVariant(const Field& field)
{
    // A float widens to double and both integer widths become int, so the QVariant never holds
    // int16 or float.
    return std::visit([](const auto& v) -> QVariant {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, QString>)
            return v;
        else if constexpr (std::is_same_v<T, Currency>)
            return QVariant::fromValue(v);
        else if constexpr (std::is_same_v<T, float>)
            return QVariant(static_cast<double>(v));
        else
            return QVariant(static_cast<int>(v));
    }, field);
}

namespace {
template <typename T>
T get(const std::vector<RecordBuffer::Field>& fields, int column)
{
    // A column out of range, or a field of another type, gives T's default: a null text, 0, or a
    // default Currency.
    if (column < 0 || static_cast<size_t>(column) >= fields.size())
        return T();
    const T* v = std::get_if<T>(&fields[static_cast<size_t>(column)]);
    return v ? *v : T();
}
} // namespace

QString RecordBuffer::text(int column) const { return get<QString>(fields_, column); }
std::int16_t RecordBuffer::int16(int column) const { return get<std::int16_t>(fields_, column); }
std::int32_t RecordBuffer::int32(int column) const { return get<std::int32_t>(fields_, column); }
Currency RecordBuffer::money(int column) const { return get<Currency>(fields_, column); }
float RecordBuffer::real(int column) const { return get<float>(fields_, column); }

// A value of the column's own type goes in as it is (text padded or cut), as setValue would
// have it, without the round trip through a QVariant: a run fills sixty fields a row.
void RecordBuffer::setText(int column, const QString& value)
{
    // Only a Char column takes the text directly. Any other column converts it by setValue, so
    // "12" written to an Integer column becomes 12.
    if (column >= 0 && column < size() && columns_[column].type == ColumnType::Char)
        fields_[static_cast<size_t>(column)] = fixedWidth(value, columns_[column].width);
    else
        setValue(column, value);
}
void RecordBuffer::setInt16(int column, std::int16_t value)
{
    // Stored as it is in a SmallInt column; for any other column it is widened to int and
    // converted.
    if (column >= 0 && column < size() && columns_[column].type == ColumnType::SmallInt)
        fields_[static_cast<size_t>(column)] = value;
    else
        setValue(column, QVariant(static_cast<int>(value)));
}
void RecordBuffer::setInt32(int column, std::int32_t value)
{
    if (column >= 0 && column < size() && columns_[column].type == ColumnType::Integer)
        fields_[static_cast<size_t>(column)] = value;
    else
        setValue(column, QVariant(static_cast<int>(value)));
}
void RecordBuffer::setMoney(int column, Currency value)
{
    // Stored as it is in a Decimal column; for any other column it is converted from a QVariant
    // holding the Currency.
    if (column >= 0 && column < size() && columns_[column].type == ColumnType::Decimal)
        fields_[static_cast<size_t>(column)] = value;
    else
        setValue(column, QVariant::fromValue(value));
}
// Always goes through setValue, even for a Real column, where normalise narrows the double back to
// the same float.
void RecordBuffer::setReal(int column, float value) { setValue(column, QVariant(static_cast<double>(value))); }

QVariant RecordBuffer::value(int column) const
{
    // A column out of range gives an invalid QVariant.
    if (column < 0 || column >= size())
        return {};
    return toVariant(fields_[static_cast<size_t>(column)]);
}

void RecordBuffer::setValue(int column, const QVariant& value)
{
    // A write to a column outside the buffer is ignored.
    if (column < 0 || column >= size())
        return;
    fields_[static_cast<size_t>(column)] = normalise(columns_[column], value);
}

void RecordBuffer::clear()
{
    // The blanks made once share their text: a run clears a sixty-column buffer for every
    // row it writes.
    fields_ = blank_;
}

} // namespace zol
