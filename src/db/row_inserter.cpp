#include "db/row_inserter.h"

#include "db/database.h"

#include <QSqlQuery>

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
    // Straight from the typed fields (a sales header has sixty of them): text is already
    // its column's width, and only amounts need rounding to what their column keeps.
    for (int c = 0; c < buffer.size(); ++c) {
        const ColumnDef& column = def_->columns[c];
        QVariant value;
        bool blank = false;
        switch (column.type) {
        case ColumnType::Decimal: {
            const Currency amount = buffer.money(c);
            if (!amount.isValid()) {
                db_.setError(QStringLiteral("The amount for %1 of %2 is beyond what can be stored; nothing was written.")
                                 .arg(column.name, def_->sqlName));
                return false;
            }
            const Currency kept = amount.roundedTo(column.scale);
            buffer.setMoney(c, kept);   // the buffer holds what the row holds
            blank = kept.isZero();
            if (!blank)
                value = db_.dialect().moneyValue(kept);
            break;
        }
        case ColumnType::Char: {
            QString text = buffer.text(c);
            if (text.contains(QChar(u'\0')))
                text.replace(QChar(u'\0'), QLatin1Char(' '));
            blank = text.count(QLatin1Char(' ')) == text.size();
            value = text;
            break;
        }
        default:
            value = buffer.value(c);
            blank = value.toDouble() == 0;
        }
        row.shape += blank ? QLatin1Char('b') : QLatin1Char('v');
        if (!blank)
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
    const QString& shape = rows_[first].shape;
    const QString sqlName = db_.tableInfo(table_).SqlName;
    const QString key = QStringLiteral("I|%1|%2|%3|%4").arg(table_).arg(sqlName, shape).arg(count);
    QSqlQuery* query = db_.preparedQuery(key, [&] {
        QStringList list;
        for (int c = 0; c < shape.size(); ++c) {
            const ColumnDef& column = def_->columns[c];
            if (shape[c] == QLatin1Char('v'))
                list << QStringLiteral("?");
            else if (column.type == ColumnType::Char)
                list << QLatin1Char('\'') + QString(column.width, QLatin1Char(' ')) + QLatin1Char('\'');
            else
                list << QStringLiteral("0");
        }
        const QString row = QLatin1Char('(') + list.join(QLatin1Char(',')) + QLatin1Char(')');
        QStringList rows(count, row);
        return QStringLiteral("INSERT INTO ") + sqlName + QStringLiteral(" VALUES") + rows.join(QLatin1Char(','));
    });
    if (!query)
        return false;
    QVariantList values;
    if (count == 1) {
        values = rows_[first].values;
    } else {
        values.reserve(count * rows_[first].values.size());
        for (qsizetype r = first; r < first + count; ++r)
            values.append(rows_[r].values);
    }
    if (!db_.exec(*query, values))
        return false;
    query->finish();
    return true;
}

} // namespace zol
