/*
 * Builds Currency amounts from doubles and decimal text, rounds them to fewer places and writes
 * them as text. Everything works on the integer unit count, so no step after fromDouble touches
 * floating point. Every place-dropping rounding (roundedTo, toText) goes through roundUnits, and
 * the checked functions only turn an invalid result into nullopt.
 */
#include "platform/currency.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zol {

namespace {

// Divides by 10^places, rounding half away from zero.
std::int64_t roundUnits(std::int64_t units, std::int64_t divisor)
{
    // Division truncates toward zero and the remainder keeps the sign of units, so only the
    // magnitude is compared. For example, -12350 over 100 gives quotient -123 and remainder -50;
    // since 100 >= 100, the result is -124.
    const std::int64_t quotient = units / divisor;
    const std::int64_t remainder = units % divisor;
    if (2 * (remainder < 0 ? -remainder : remainder) >= divisor)
        return quotient + (units < 0 ? -1 : 1);
    return quotient;
}

} // namespace

Currency Currency::fromDouble(double value)
{
    return checkedFromDouble(value).value_or(invalid());
}

std::optional<Currency> Currency::checkedFromDouble(double value)
{
    // 0.5 scales to 5000 units. The limit test below also rejects NaN, because isfinite is false
    // for it.
    const double scaledValue = std::round(value * kScale); // half away from zero
    // 2^63 is exactly representable; anything at or beyond it (and NaN) cannot be held.
    constexpr double kLimit = 9223372036854775808.0;
    if (!std::isfinite(scaledValue) || scaledValue >= kLimit || scaledValue <= -kLimit)
        return std::nullopt;
    return Currency(static_cast<std::int64_t>(scaledValue));
}

std::optional<Currency> Currency::checkedAdd(Currency a, Currency b)
{
    // operator+ already yields an invalid amount on an invalid operand or on overflow, so one
    // validity test covers both cases.
    const Currency sum = a + b;
    return sum.isValid() ? std::optional<Currency>(sum) : std::nullopt;
}

std::optional<Currency> Currency::checkedSubtract(Currency a, Currency b)
{
    const Currency difference = a - b;
    return difference.isValid() ? std::optional<Currency>(difference) : std::nullopt;
}

std::optional<Currency> Currency::parse(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max() / 100;
    std::int64_t whole = 0;
    int wholeDigits = 0;
    for (; i < t.size() && t[i].isDigit(); ++i) {
        whole = whole * 10 + t[i].digitValue();
        // Capping the whole part this low keeps whole * kScale plus the fraction well inside 64
        // bits.
        if (whole > kMax / kScale)
            return std::nullopt;
        ++wholeDigits;
    }
    std::int64_t fraction = 0; // in 1/100000: one guard digit for the rounding
    int fractionDigits = 0;
    bool roundUp = false;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        for (; i < t.size() && t[i].isDigit(); ++i) {
            const int digit = t[i].digitValue();
            // Only the first four decimals are kept. The fifth decides rounding, and any later
            // digits are ignored. For example, "1.23456" gives fraction 2345, rounds up, and ends
            // as 12346 units.
            if (fractionDigits < 4)
                fraction = fraction * 10 + digit;
            else if (fractionDigits == 4)
                roundUp = digit >= 5;
            ++fractionDigits;
        }
    }
    // This rejects trailing characters and text with no digits, such as "-" or ".". Forms like
    // "5." and ".5" are accepted.
    if (i != t.size() || (wholeDigits == 0 && fractionDigits == 0))
        return std::nullopt;
    // Short fractions are padded to four places, so ".2" becomes 2000 units.
    for (int d = std::min(fractionDigits, 4); d < 4; ++d)
        fraction *= 10;
    std::int64_t units = whole * kScale + fraction + (roundUp ? 1 : 0);
    return Currency(negative ? -units : units);
}

Currency Currency::roundedTo(int decimals) const
{
    if (!isValid())
        return *this;
    std::int64_t divisor = 1;
    for (int d = std::clamp(decimals, 0, 4); d < 4; ++d)
        divisor *= 10;
    // For two decimals the divisor is 100, so 12345 units become 12300. scaled gives an invalid
    // amount if rounding up near the top of the range would leave 64 bits.
    return scaled(roundUnits(units_, divisor), divisor);
}

QString Currency::toText(int decimals) const
{
    if (!isValid())
        return QStringLiteral("#ERROR");
    decimals = std::clamp(decimals, 0, 4);
    std::int64_t divisor = 1;
    for (int d = decimals; d < 4; ++d)
        divisor *= 10;
    // For units -12345 and two decimals, the value rounds to -123 units. The magnitude 123 then
    // splits into whole 1 and fraction 23, which is written as "-1.23".
    const std::int64_t rounded = roundUnits(units_, divisor);
    const std::int64_t magnitude = rounded < 0 ? -rounded : rounded;
    std::int64_t scale = 1;
    for (int d = 0; d < decimals; ++d)
        scale *= 10;
    // Written digit by digit into a buffer: a run formats several amounts per deduction.
    char text[32];
    char* end = text + sizeof(text);
    char* begin = end;
    std::int64_t fraction = magnitude % scale;
    for (int d = 0; d < decimals; ++d) {
        *--begin = char('0' + fraction % 10);
        fraction /= 10;
    }
    if (decimals > 0)
        *--begin = '.';
    std::int64_t whole = magnitude / scale;
    do {
        *--begin = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    // A negative amount that rounds to zero has rounded == 0, so it prints without a sign.
    if (rounded < 0)
        *--begin = '-';
    return QString::fromLatin1(begin, end - begin);
}

QString Currency::formatDot00() const
{
    QString text = toText(2);
    // "0.50" becomes ".50" and "-0.50" becomes "-.50".
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

} // namespace zol
