#pragma once

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace zol {

// Exact money: a signed 64-bit count of 1/10000 of the currency unit, the precision of the
// store's DECIMAL columns. Never built from double except at a database driver's edge
// (fromDouble), where it is rounded at once. Every rounding here is half away from zero,
// which is how the suite's own formats round a currency value.
class Currency {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromUnits(std::int64_t units) { return Currency(units); }
    static constexpr Currency fromCents(std::int64_t cents) { return Currency(cents * 100); }
    static constexpr Currency fromWhole(std::int64_t whole) { return Currency(whole * kScale); }
    // Rounds to four decimals, half away from zero. For values read from a driver that only
    // gives double.
    static Currency fromDouble(double value);
    // Plain decimal text: optional blanks, optional sign, digits, optional point and
    // decimals (more than four are rounded half away from zero). Thousands separators and
    // currency signs are not accepted. nullopt on anything else, or on overflow.
    static std::optional<Currency> parse(QStringView text);

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / kScale; }
    bool isZero() const { return units_ == 0; }

    // Rounded to whole cents, half away from zero.
    Currency roundedToCents() const;

    // Decimal text with exactly `decimals` places (0 to 4), rounded half away from zero;
    // "-" for negatives, a leading "0" before the point. toText(4) is what goes to SQL.
    QString toText(int decimals = 4) const;
    // The format "#0.00": at least one digit before the point, two after.
    QString format0_00() const { return toText(2); }
    // The format "#.00": no digit before the point when the value is below one.
    QString formatDot00() const;

    constexpr Currency operator-() const { return Currency(-units_); }
    constexpr Currency operator+(Currency other) const { return Currency(units_ + other.units_); }
    constexpr Currency operator-(Currency other) const { return Currency(units_ - other.units_); }
    Currency& operator+=(Currency other) { units_ += other.units_; return *this; }
    Currency& operator-=(Currency other) { units_ -= other.units_; return *this; }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    constexpr explicit Currency(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};

} // namespace zol
