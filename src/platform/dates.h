#pragma once

#include <QDate>
#include <QString>

namespace zol {

// The one place where dates become text and back.

// "yyyymmdd", the form of every date column and key.
QString toYmd(const QDate& date);
// Invalid QDate when text is not eight digits of a real date.
QDate fromYmd(const QString& text);
// "mm/dd/yyyy", or "dd/mm/yyyy" when dayFirst (the company record's "E" date format).
QString toDisplayDate(const QDate& date, bool dayFirst);
// "HH:MM" from a sale time kept as the integer hhmm.
QString hhmmText(int hhmm);

} // namespace zol
