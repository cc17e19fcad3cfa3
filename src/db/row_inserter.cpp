#include "db/row_inserter.h"

#include "db/database.h"

#include <bit>

namespace zol {

RowInserter::RowInserter(Database& db, short table) : db_(db), table_(table), def_(db.tableDef(table)) {}

bool RowInserter::add()
{
    if (!def_) {
        db_.setError(QStringLiteral("Table %1 is not registered.").arg(table_));
        return false;
    }
    RecordBuffer& buffer = db_.buffer(table_);
    Row row;
    row.shape.reserve(buffer.size());
    row.values.reserve(buffer.size());
    // Straight from the typed fields (a sales header has sixty of them), read in place: text
    // is already its column's width, and only amounts need rounding to what their column
    // keeps.
    for (int c = 0; c < buffer.size(); ++c) {
        const ColumnDef& column = def_->columns[c];
        const RecordBuffer::Field& field = buffer.field(c);
        QVariant value;
        if (const QString* text = std::get_if<QString>(&field)) {
            bool hasNul = false;
            bool blank = true;
            for (const QChar ch : *text) {
                hasNul = hasNul || ch == QChar(u'\0');
                blank = blank && (ch == QLatin1Char(' ') || ch == QChar(u'\0'));   // NUL is written as a blank
            }
            if (!blank)
                value = hasNul ? QString(*text).replace(QChar(u'\0'), QLatin1Char(' ')) : *text;
        } else if (const Currency* amount = std::get_if<Currency>(&field)) {
            if (!amount->isValid()) {
                db_.setError(QStringLiteral("The amount for %1 of %2 is beyond what can be stored; nothing was written.")
                                 .arg(column.name, def_->sqlName));
                return false;
            }
            const Currency kept = amount->roundedTo(column.scale);
            if (kept != *amount)
                buffer.setMoney(c, kept);   // the buffer holds what the row holds
            if (!kept.isZero())
                value = db_.dialect().moneyValue(kept);
        } else if (const float* real = std::get_if<float>(&field)) {
            if (*real != 0)
                value = static_cast<double>(*real);
        } else if (const std::int16_t* small = std::get_if<std::int16_t>(&field)) {
            if (*small != 0)
                value = static_cast<int>(*small);
        } else if (const std::int32_t* whole = std::get_if<std::int32_t>(&field)) {
            if (*whole != 0)
                value = static_cast<int>(*whole);
        }
        row.shape += value.isValid() ? 'v' : 'b';
        if (value.isValid())
            row.values.append(value);
    }
    rows_.append(std::move(row));
    return true;
}

bool RowInserter::flush()
{
    bool ok = true;
    qsizetype first = 0;
    while (ok && first < rows_.size()) {
        // A run of rows of one shape, as many as one statement may bind.
        const Row& lead = rows_[first];
        const qsizetype perRow = std::max<qsizetype>(1, lead.values.size());
        const qsizetype most = std::min<qsizetype>(kMaxRows, std::max<qsizetype>(1, kMaxBinds / perRow));
        qsizetype count = 1;
        while (first + count < rows_.size() && count < most && rows_[first + count].shape == lead.shape)
            ++count;
        // Rows a statement in powers of two: few statement texts to prepare, and the rows of
        // one keep their places in the next, so the values they share are not bound again.
        count = std::bit_floor(static_cast<std::size_t>(count));
        ok = write(first, count);
        first += count;
    }
    rows_.clear();
    return ok;
}

bool RowInserter::write(qsizetype first, qsizetype count)
{
    const QByteArray& shape = rows_[first].shape;
    const QString sqlName = db_.tableInfo(table_).SqlName;
    const QString key =
        QStringLiteral("I|%1|%2|%3|%4").arg(table_).arg(sqlName, QString::fromLatin1(shape)).arg(count);
    const auto text = [&] {
        QStringList list;
        for (int c = 0; c < shape.size(); ++c) {
            const ColumnDef& column = def_->columns[c];
            if (shape[c] == 'v')
                list << QStringLiteral("?");
            else if (column.type == ColumnType::Char)
                list << QLatin1Char('\'') + QString(column.width, QLatin1Char(' ')) + QLatin1Char('\'');
            else
                list << QStringLiteral("0");
        }
        const QString row = QLatin1Char('(') + list.join(QLatin1Char(',')) + QLatin1Char(')');
        QStringList rows(count, row);
        return QStringLiteral("INSERT INTO ") + sqlName + QStringLiteral(" VALUES") + rows.join(QLatin1Char(','));
    };
    QVariantList values;
    if (count == 1) {
        values = rows_[first].values;
    } else {
        values.reserve(count * rows_[first].values.size());
        for (qsizetype r = first; r < first + count; ++r)
            values.append(rows_[r].values);
    }
    return db_.write(key, text, values);
}

} // namespace zol
