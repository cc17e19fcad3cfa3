#include "payroll/deduction.h"

#include <algorithm>
#include <vector>

namespace zol {

double accountCodeValue(const QString& accountCode)
{
    // The suite's number reader: leading blanks skipped, then a sign and digits with blanks
    // between them ignored, an optional decimal fraction, and the first other character ends
    // it. Written out because no library reader skips inner blanks.
    double value = 0;
    double scale = 0;
    bool negative = false;
    bool started = false;
    for (QChar c : accountCode) {
        if (c == u' ' || c == u'\t')
            continue;
        if (!started && (c == u'-' || c == u'+')) {
            negative = c == u'-';
            started = true;
            continue;
        }
        started = true;
        if (c == u'.' && scale == 0) {
            scale = 1;
            continue;
        }
        if (!c.isDigit() || c.unicode() > 127)
            break;
        if (scale == 0) {
            value = value * 10 + c.digitValue();
        } else {
            scale /= 10;
            value += c.digitValue() * scale;
        }
    }
    return negative ? -value : value;
}

std::vector<qsizetype> sortedOrder(const DeductionList& found)
{
    // The order of the suite's insertion rule (each deduction before the first placed one of
    // equal or greater value) is ascending value with equal values in reverse order of
    // finding; sorted on exactly that key, in n log n instead of one insertion each.
    std::vector<double> values;
    values.reserve(size_t(found.size()));
    for (const Deduction& d : found)
        values.push_back(accountCodeValue(d.accountCode));
    std::vector<qsizetype> order(size_t(found.size()));
    for (qsizetype i = 0; i < found.size(); ++i)
        order[size_t(i)] = i;
    std::sort(order.begin(), order.end(), [&values](qsizetype a, qsizetype b) {
        const double va = values[size_t(a)];
        const double vb = values[size_t(b)];
        return va < vb || (va == vb && a > b);
    });
    return order;
}

DeductionList sortDeductions(const DeductionList& found)
{
    DeductionList sorted;
    sorted.reserve(found.size());
    for (qsizetype i : sortedOrder(found))
        sorted.append(found[i]);
    return sorted;
}

bool possibleSaleTime(short hhmm)
{
    return hhmm < 1 || (hhmm / 100 <= 23 && hhmm % 100 <= 59);
}

namespace {

// "hh:mm", two digits each: built by hand, since a run formats a time for every deduction.
QString twoDigitPair(int first, int second)
{
    const char text[5] = {char('0' + first / 10), char('0' + first % 10), ':', char('0' + second / 10),
                          char('0' + second % 10)};
    return QString::fromLatin1(text, 5);
}

} // namespace

QString saleTime12(short hhmm)
{
    if (hhmm < 1 || !possibleSaleTime(hhmm))
        return {};
    const int hours = hhmm / 100;
    const int minutes = hhmm % 100;
    const int hours12 = hours % 12 == 0 ? 12 : hours % 12;
    return twoDigitPair(hours12, minutes) + (hours < 12 ? QLatin1String(" AM") : QLatin1String(" PM"));
}

QString saleTime24(short hhmm)
{
    if (hhmm < 1 || !possibleSaleTime(hhmm))
        return {};
    return twoDigitPair(hhmm / 100, hhmm % 100);
}

QString invoiceText(qint64 number)
{
    return (QStringLiteral("0000000") + QString::number(number)).right(7);
}

} // namespace zol
