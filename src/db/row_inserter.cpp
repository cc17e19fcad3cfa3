#include "db/row_inserter.h"

#include "db/database.h"

#include <algorithm>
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
            // Most text fields of a row are as clear() left them: blank without a look.
            const bool blank = buffer.isCleared(c) || std::all_of(text->begin(), text->end(), [](QChar ch) {
                return ch == QLatin1Char(' ') || ch == QChar(u'\0');   // NUL is written as a blank
            });
            if (!blank)
                value = text->contains(QChar(u'\0')) ? QString(*text).replace(QChar(u'\0'), QLatin1Char(' ')) : *text;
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
    const QVariantList& lead = rows_[first].values;
    // Where a SELECT can read a VALUES list (SQLite), the rows go in as "INSERT ... SELECT
    // <constants>, column1, ... FROM (VALUES (...), ...)": the blank constants and the values
    // every row of the statement binds alike (a batch's date, clerk, store) stand once in
    // the select list, which the database works out once per statement, and the VALUES
    // rows hold only what differs. A VALUES list of whole rows is worked out column by
    // column for every row: several times the cost for a sixty-column sales row.
    QByteArray shared(lead.size(), '\0');
    qsizetype sharedCount = 0;
    const bool selects = count > 1 && !db_.dialect().valuesColumn(1).isEmpty();
    if (selects) {
        for (qsizetype v = 0; v < lead.size(); ++v) {
            bool same = true;
            for (qsizetype r = first + 1; same && r < first + count; ++r)
                same = sameBinding(lead[v], rows_[r].values[v]);
            shared[v] = same ? '\1' : '\0';
            sharedCount += same ? 1 : 0;
        }
    }
    const qsizetype varying = lead.size() - sharedCount;
    const bool fromValues = selects && varying > 0;   // a VALUES row needs a column
    const QString sqlName = db_.tableInfo(table_).SqlName;
    QString key = QStringLiteral("I|%1|%2|%3|%4").arg(table_).arg(sqlName, QString::fromLatin1(shape)).arg(count);
    if (fromValues)
        key += QLatin1Char('|') + QString::fromLatin1(shared.toHex());
    const auto text = [&] {
        QStringList list;
        int value = 0;
        int column = 0;
        for (int c = 0; c < shape.size(); ++c) {
            const ColumnDef& def = def_->columns[c];
            if (shape[c] == 'v')
                list << (!fromValues || shared[value++] ? QStringLiteral("?") : db_.dialect().valuesColumn(++column));
            else if (def.type == ColumnType::Char)
                list << QLatin1Char('\'') + QString(def.width, QLatin1Char(' ')) + QLatin1Char('\'');
            else
                list << QStringLiteral("0");
        }
        const QString head = QStringLiteral("INSERT INTO ") + sqlName;
        if (!fromValues) {
            const QString row = QLatin1Char('(') + list.join(QLatin1Char(',')) + QLatin1Char(')');
            return head + QStringLiteral(" VALUES") + QStringList(count, row).join(QLatin1Char(','));
        }
        const QString row = QLatin1Char('(') + QStringList(varying, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        return head + QStringLiteral(" SELECT ") + list.join(QLatin1Char(',')) + QStringLiteral(" FROM (VALUES")
            + QStringList(count, row).join(QLatin1Char(',')) + QLatin1Char(')');
    };
    QVariantList values;
    if (count == 1) {
        values = lead;
    } else if (!fromValues) {
        values.reserve(count * lead.size());
        for (qsizetype r = first; r < first + count; ++r)
            values.append(rows_[r].values);
    } else {
        values.reserve(sharedCount + count * varying);
        for (qsizetype v = 0; v < lead.size(); ++v)
            if (shared[v])
                values.append(lead[v]);
        for (qsizetype r = first; r < first + count; ++r)
            for (qsizetype v = 0; v < lead.size(); ++v)
                if (!shared[v])
                    values.append(rows_[r].values[v]);
    }
    return db_.write(key, text, values);
}

} // namespace zol
