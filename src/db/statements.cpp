#include "db/statements.h"

#include "db/dialect.h"

namespace zol {

namespace {

QString orderList(const QList<KeySegmentSql>& segments, bool descending)
{
    QString list = QStringLiteral(" ORDER BY ");
    for (int i = 0; i < segments.size(); ++i) {
        if (i > 0)
            list += QLatin1Char(',');
        list += segments[i].column;
        if (descending)
            list += QStringLiteral(" DESC");
    }
    return list;
}

} // namespace

QString keyedReadSql(const Dialect& dialect, const QString& table,
                     const QList<KeySegmentSql>& segments, const QString& op)
{
    QString body = QStringLiteral("* FROM ") + table + QStringLiteral(" WHERE ");
    for (int i = 0; i < segments.size(); ++i) {
        if (i > 0)
            body += QStringLiteral(" AND ");
        body += segments[i].column + op + segments[i].param;
    }
    // Ordered by every segment, not the first alone: rows that share the first column would
    // otherwise come back in whatever order the server likes (PostgreSQL, once it has
    // statistics, sorts them by a scan), and a walk from there skips rows.
    if (!segments.isEmpty())
        body += orderList(segments, op.startsWith(QLatin1Char('<')));
    body.replace(QStringLiteral("ItemID"), QStringLiteral("ltrim(ItemID)"));
    return dialect.selectOne(body);
}

QString firstLastSql(const Dialect& dialect, const QString& table,
                     const QList<KeySegmentSql>& segments, bool last)
{
    QString body = QStringLiteral("* FROM ") + table;
    if (!segments.isEmpty())
        body += orderList(segments, last);
    return dialect.selectOne(body);
}

// Every row after the key in key order. Where the database compares row values the key is
// one such comparison, which an index answers in one seek. Elsewhere: within the rows that
// share the first column the later columns decide, column by column; then the next
// first-column value. (No count of the first column's rows per step: walking a key whose
// first column many rows share would cost the square of their number.)
QString nextPrevSql(const Dialect& dialect, const QString& table,
                    const QList<KeySegmentSql>& segments, const QString& op)
{
    const int n = static_cast<int>(segments.size());
    QString where;
    if (n == 1) {
        where = segments[0].column + op + segments[0].param;
    } else if (dialect.comparesRowValues()) {
        QStringList columns;
        QStringList params;
        for (const KeySegmentSql& segment : segments) {
            columns << segment.column;
            params << segment.param;
        }
        where = QLatin1Char('(') + columns.join(QLatin1Char(',')) + QStringLiteral(")") + op + QLatin1Char('(')
            + params.join(QLatin1Char(',')) + QLatin1Char(')');
    } else {
        for (int last = n - 1; last >= 0; --last) {
            QString group;
            for (int i = 0; i < last; ++i)
                group += segments[i].column + QLatin1Char('=') + segments[i].param + QStringLiteral(" AND ");
            // The three-segment shape has a blank after op in its inner comparisons.
            const bool spaced = n == 3 && last > 0;
            group += segments[last].column + op + (spaced ? QStringLiteral(" ") : QString()) + segments[last].param;
            where += last == n - 1 ? group : QStringLiteral(" OR ") + group;
        }
    }
    const QString body = QStringLiteral("* FROM ") + table + QStringLiteral(" WHERE ") + where
        + orderList(segments, op == QLatin1String("<"));
    return dialect.selectOne(body, QStringLiteral("SELECT  "));
}

QList<int> nextPrevBindOrder(const Dialect& dialect, int segmentCount)
{
    QList<int> order;
    if (segmentCount == 1 || dialect.comparesRowValues()) {
        for (int i = 0; i < segmentCount; ++i)
            order.append(i);
        return order;
    }
    for (int last = segmentCount - 1; last >= 0; --last)
        for (int i = 0; i <= last; ++i)
            order.append(i);
    return order;
}

} // namespace zol
