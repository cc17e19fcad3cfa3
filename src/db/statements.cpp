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

// Every row after the key in key order: within the rows that share the first column the
// later columns decide, column by column; then the next first-column value. The count guard
// on the first group spares the inner comparisons when the first column is unique.
QString nextPrevSql(const Dialect& dialect, const QString& table,
                    const QList<KeySegmentSql>& segments, const QString& op)
{
    const int n = static_cast<int>(segments.size());
    QString where;
    if (n == 1) {
        where = segments[0].column + op + segments[0].param;
    } else {
        where = QStringLiteral("(SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ")
            + segments[0].column + QLatin1Char('=') + segments[0].param + QStringLiteral(") > 1");
        for (int last = n - 1; last >= 0; --last) {
            QString group;
            for (int i = 0; i < last; ++i)
                group += segments[i].column + QLatin1Char('=') + segments[i].param + QStringLiteral(" AND ");
            // The three-segment shape has a blank after op in its inner comparisons.
            const bool spaced = n == 3 && last > 0;
            group += segments[last].column + op + (spaced ? QStringLiteral(" ") : QString())
                + segments[last].param;
            if (last == n - 1)
                where += QStringLiteral(" AND ") + group;
            else
                where += QStringLiteral(" OR ") + group;
        }
    }
    const QString body = QStringLiteral("* FROM ") + table + QStringLiteral(" WHERE ") + where
        + orderList(segments, op == QLatin1String("<"));
    return dialect.selectOne(body, QStringLiteral("SELECT  "));
}

QList<int> nextPrevBindOrder(int segmentCount)
{
    QList<int> order;
    if (segmentCount == 1)
        return {0};
    order.append(0);   // the count guard
    for (int last = segmentCount - 1; last >= 0; --last)
        for (int i = 0; i <= last; ++i)
            order.append(i);
    return order;
}

} // namespace zol
