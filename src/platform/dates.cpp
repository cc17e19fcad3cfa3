#include "platform/dates.h"

namespace zol {

QString toYmd(const QDate& date) { return date.toString(QStringLiteral("yyyyMMdd")); }

QDate fromYmd(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() != 8)
        return {};
    for (QChar c : t)
        if (!c.isDigit())
            return {};
    return QDate(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt());
}

QString toDisplayDate(const QDate& date, bool dayFirst)
{
    return date.toString(dayFirst ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("MM/dd/yyyy"));
}

QString hhmmText(int hhmm)
{
    const int hours = hhmm / 100;
    const int minutes = hhmm % 100;
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

} // namespace zol
