#pragma once

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>

namespace zol {

// Exact money: a signed 64-bit count of 1/10000 of the currency unit, the precision of the
// store's DECIMAL columns. Never built from double except at a database driver's edge
// (fromDouble), where it is rounded at once. Every rounding here is half away from zero,
// which is how the suite's own formats round a currency value.
//
// Arithmetic never wraps. A value that cannot be held (a NaN or an out-of-range double, a
// sum or difference beyond the 64-bit range) is an invalid amount rather than some other
// number: isValid() is false, and every operation with an invalid operand gives an invalid
// result, so one check at the end of a calculation catches a fault anywhere in it. The
// record layer refuses to read or write an invalid amount and reports it as an error; other
// callers check isValid() (or use the checked* functions) where an amount enters from
// outside. An invalid amount compares below every valid one and formats as "#ERROR".
class Currency {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Currency() = default;
    // The checked builders give an invalid amount when the value cannot be held.
    static constexpr Currency fromUnits(std::int64_t units) { return Currency(units); }
    static constexpr Currency fromCents(std::int64_t cents) { return scaled(cents, 100); }
    static constexpr Currency fromWhole(std::int64_t whole) { return scaled(whole, kScale); }
    static constexpr Currency invalid() { return Currency(kInvalidUnits); }
    // Rounds to four decimals, half away from zero. For values read from a driver that only
    // gives double. NaN, infinities and values beyond the range give an invalid amount.
    static Currency fromDouble(double value);
    // The same, as nullopt instead of an invalid amount.
    static std::optional<Currency> checkedFromDouble(double value);
    // Plain decimal text: optional blanks, optional sign, digits, optional point and
    // decimals (more than four are rounded half away from zero). Thousands separators and
    // currency signs are not accepted. nullopt on anything else, or on overflow.
    static std::optional<Currency> parse(QStringView text);

    constexpr bool isValid() const { return units_ != kInvalidUnits; }
    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / kScale; }
    bool isZero() const { return units_ == 0; }

    // Rounded to whole cents, half away from zero.
    Currency roundedToCents() const { return roundedTo(2); }
    // Rounded to `decimals` places (0 to 4), half away from zero: what a DECIMAL(p,decimals)
    // column keeps.
    Currency roundedTo(int decimals) const;

    // Decimal text with exactly `decimals` places (0 to 4), rounded half away from zero;
    // "-" for negatives, a leading "0" before the point. toText(4) is what goes to SQL.
    QString toText(int decimals = 4) const;
    // The format "#0.00": at least one digit before the point, two after.
    QString format0_00() const { return toText(2); }
    // The format "#.00": no digit before the point when the value is below one.
    QString formatDot00() const;

    // Sum and difference, nullopt when either operand is invalid or the result overflows.
    static std::optional<Currency> checkedAdd(Currency a, Currency b);
    static std::optional<Currency> checkedSubtract(Currency a, Currency b);

    constexpr Currency operator-() const { return isValid() ? Currency(-units_) : invalid(); }
    constexpr Currency operator+(Currency other) const { return add(units_, other.units_); }
    constexpr Currency operator-(Currency other) const
    {
        return other.isValid() ? add(units_, -other.units_) : invalid();
    }
    Currency& operator+=(Currency other) { return *this = *this + other; }
    Currency& operator-=(Currency other) { return *this = *this - other; }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    // The one 64-bit value that has no negative counterpart marks the invalid amount, so
    // negation never overflows either.
    static constexpr std::int64_t kInvalidUnits = std::numeric_limits<std::int64_t>::min();
    static constexpr std::int64_t kMaxUnits = std::numeric_limits<std::int64_t>::max();

    constexpr explicit Currency(std::int64_t units) : units_(units) {}
    static constexpr Currency scaled(std::int64_t value, std::int64_t factor)
    {
        if (value > kMaxUnits / factor || value < -(kMaxUnits / factor))
            return invalid();
        return Currency(value * factor);
    }
    static constexpr Currency add(std::int64_t a, std::int64_t b)
    {
        if (a == kInvalidUnits || b == kInvalidUnits)
            return invalid();
        if ((b > 0 && a > kMaxUnits - b) || (b < 0 && a < -kMaxUnits - b))
            return invalid();
        return Currency(a + b);
    }

    std::int64_t units_ = 0;
};

} // namespace zol
