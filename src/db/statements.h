#pragma once

#include <QList>
#include <QString>

namespace zol {

class Dialect;

// The statement shapes of the record operations, with "?" (or the dialect's cast of it)
// where each value goes. The names are table and column names from the registry; every
// value is bound.
struct KeySegmentSql {
    QString column;   // as the dialect writes it
    QString param;    // "?" or the dialect's typed placeholder
};

// "=", ">", ">=", "<", "<=": WHERE every segment compares with op, ORDER BY the first.
// Binds: one value per segment, in order.
QString keyedReadSql(const Dialect& dialect, const QString& table,
                     const QList<KeySegmentSql>& segments, const QString& op);
// Get First / Get Last ordered by all segments (none: the plain first row).
QString firstLastSql(const Dialect& dialect, const QString& table,
                     const QList<KeySegmentSql>& segments, bool last);
// Get Next (op ">") and Get Previous ("<"): the row after (before) the key in key order.
// Binds: see nextPrevBindOrder.
QString nextPrevSql(const Dialect& dialect, const QString& table,
                    const QList<KeySegmentSql>& segments, const QString& op);
// The segment number (0-based) of each placeholder of nextPrevSql, in order.
QList<int> nextPrevBindOrder(const Dialect& dialect, int segmentCount);

} // namespace zol
