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
// A date typed or stored as text: month, day and year (day first when dayFirst) separated by
// "/", "-" or ".", or year first as "yyyy-mm-dd"; a two-digit year below 30 is in the 2000s,
// else the 1900s. Invalid QDate when the text is no real date.
QDate fromDisplayDate(const QString& text, bool dayFirst);
// "HH:MM" from a sale time kept as the integer hhmm.
QString hhmmText(int hhmm);

} // namespace zol
