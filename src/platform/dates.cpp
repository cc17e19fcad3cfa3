/*
 * Converts dates between QDate and the stored "yyyyMMdd" key form, the slash-style display form,
 * and clock times kept as hhmm integers. Every parser returns an invalid QDate instead of
 * guessing, because QDate itself rejects an impossible day or month.
 */
#include "platform/dates.h"

#include <QRegularExpression>
#include <QStringList>

namespace zol {

QString toYmd(const QDate& date) { return date.toString(QStringLiteral("yyyyMMdd")); }

QDate fromYmd(const QString& text)
{
    const QString t = text.trimmed();
    // Surrounding blanks are trimmed first. A one-character-short or signed value then fails here
    // before any number is read.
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

QDate fromDisplayDate(const QString& text, bool dayFirst)
{
    // The separators may be mixed, and an empty part between two separators fails the check below.
    const QStringList parts = text.trimmed().split(QRegularExpression(QStringLiteral("[/.-]")));
    if (parts.size() != 3)
        return {};
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part.size() > 4)
            return {};
        for (QChar c : part)
            if (c < u'0' || c > u'9')
                return {};
        numbers[i] = part.toInt();
    }
    int year = 0, month = 0, day = 0;
    // A four-digit first part means year first, whatever dayFirst says.
    if (parts[0].size() == 4) {
        year = numbers[0];
        month = numbers[1];
        day = numbers[2];
    } else {
        month = dayFirst ? numbers[1] : numbers[0];
        day = dayFirst ? numbers[0] : numbers[1];
        year = numbers[2];
        // One- or two-digit years are windowed, so 5 becomes 2005 and 45 becomes 1945. A
        // three-digit year is rejected.
        if (parts[2].size() <= 2)
            year += year < 30 ? 2000 : 1900;
        else if (parts[2].size() != 4)
            return {};
    }
    return QDate(year, month, day);
}

QString hhmmText(int hhmm)
{
    // For example, 930 becomes "09:30".
    const int hours = hhmm / 100;
    const int minutes = hhmm % 100;
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

} // namespace zol
