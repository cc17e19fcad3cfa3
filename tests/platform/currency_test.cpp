/*
 * Pins down Currency, a fixed-point amount held as integer units of one ten-thousandth. The tests
 * cover how text and doubles are read and rounded, how amounts print in the two money formats, and
 * that sums stay exact. Any amount too large to hold becomes an invalid value that stays invalid
 * through arithmetic and prints as #ERROR.
 */
#include "platform/currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using zol::Currency;

TEST(Currency, ParsesAndRoundsHalfAwayFromZero)
{
    struct Case {
        const char* text;
        std::int64_t units;
    } cases[] = {
        {"0", 0},          {"12.34", 123400},   {"-12.34", -123400}, {" 7 ", 70000},
        {".5", 5000},      {"1.23456", 12346},  {"1.23455", 12346},  {"-1.23455", -12346},
        {"1.23454", 12345}, {"+3.", 30000},     {"0.00005", 1},      {"-0.00005", -1},
    };
    // Parsing keeps four decimals and rounds the fifth half away from zero. So 1.23455 becomes
    // 12346 units, -1.23455 becomes -12346, and 0.00005 becomes one unit.
    for (const auto& c : cases) {
        const auto parsed = Currency::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->units(), c.units) << c.text;
    }
}

TEST(Currency, RejectsWhatIsNotAPlainNumber)
{
    // Empty, sign-only and dot-only text, thousands separators, currency signs, exponents and a
    // number too large for the units are all refused.
    for (const char* text : {"", " ", "-", ".", "1,000.00", "$5", "1.2.3", "12a", "1e5",
                             "99999999999999999999"})
        EXPECT_FALSE(Currency::parse(QString::fromLatin1(text)).has_value()) << text;
}

TEST(Currency, FormatsTheSuitesTwoMoneyFormats)
{
    struct Case {
        std::int64_t units;
        const char* zeroDot;   // "#0.00"
        const char* dot;       // "#.00"
    } cases[] = {
        {0, "0.00", ".00"},          {5000, "0.50", ".50"},     {-5000, "-0.50", "-.50"},
        {123450, "12.35", "12.35"},  {-123450, "-12.35", "-12.35"}, {49, "0.00", ".00"},
        {50, "0.01", ".01"},         {-50, "-0.01", "-.01"},    {10000000, "1000.00", "1000.00"},
    };
    // Both formats round to cents half away from zero (49 units print as 0.00, 50 as 0.01). They
    // differ only in whether a zero is printed before the point.
    for (const auto& c : cases) {
        const Currency value = Currency::fromUnits(c.units);
        EXPECT_EQ(value.format0_00(), QString::fromLatin1(c.zeroDot)) << c.units;
        EXPECT_EQ(value.formatDot00(), QString::fromLatin1(c.dot)) << c.units;
    }
}

TEST(Currency, DoubleFromADriverIsRoundedAtOnce)
{
    // 0.1 + 0.2 in double is 0.30000000000000004; the currency holds exactly 0.3.
    EXPECT_EQ(Currency::fromDouble(0.1 + 0.2).units(), 3000);
    EXPECT_EQ(Currency::fromDouble(-19.99).units(), -199900);
    // 2.00005 rounds up to 20001 units, by the same half-away rule used for text.
    EXPECT_EQ(Currency::fromDouble(2.00005).units(), 20001);
}

TEST(Currency, SumsStayExact)
{
    Currency total;
    for (int i = 0; i < 1000; ++i)
        total += *Currency::parse(u"0.10");
    EXPECT_EQ(total, Currency::fromWhole(100));
    // roundedToCents keeps two decimals: 1.2345 becomes 1.23, and -1.2350 goes away from zero to
    // -1.24.
    EXPECT_EQ(Currency::fromUnits(12345).roundedToCents().units(), 12300);
    EXPECT_EQ(Currency::fromUnits(-12350).roundedToCents().units(), -12400);
    EXPECT_EQ(Currency::fromUnits(12345).toText(4), QStringLiteral("1.2345"));
}

// NaN and 1e300 both became -922337203685477.58, and 5e14 + 5e14 wrapped.
TEST(Currency, AmountsThatCannotBeHeldAreInvalidNeverWrapped)
{
    // big itself is valid, but adding it to itself or subtracting it from -big is not, which is
    // what the overflow cases below rely on.
    const Currency big = Currency::fromWhole(500'000'000'000'000);
    ASSERT_TRUE(big.isValid());
    const struct {
        const char* what;
        Currency value;
    } invalid[] = {
        {"NaN", Currency::fromDouble(std::numeric_limits<double>::quiet_NaN())},
        {"1e300", Currency::fromDouble(1e300)},
        {"-1e300", Currency::fromDouble(-1e300)},
        {"infinity", Currency::fromDouble(std::numeric_limits<double>::infinity())},
        {"5e14 + 5e14", big + big},
        {"-5e14 - 5e14", -big - big},
        {"+= overflow", [&] { Currency c = big; c += big; return c; }()},
        {"-= overflow", [&] { Currency c = -big; c -= big; return c; }()},
        {"whole beyond range", Currency::fromWhole(1'000'000'000'000'000)},
        {"cents beyond range", Currency::fromCents(std::numeric_limits<std::int64_t>::max() / 10)},
        {"invalid + 1", Currency::invalid() + Currency::fromWhole(1)},
        {"1 - invalid", Currency::fromWhole(1) - Currency::invalid()},
        {"-invalid", -Currency::invalid()},
        {"invalid rounded", Currency::invalid().roundedToCents()},
    };
    for (const auto& c : invalid) {
        EXPECT_FALSE(c.value.isValid()) << c.what;
        EXPECT_EQ(c.value.toText(2), QStringLiteral("#ERROR")) << c.what;
    }
    // The checked forms report overflow and NaN as an empty optional rather than as an invalid
    // value.
    EXPECT_FALSE(Currency::checkedAdd(big, big).has_value());
    EXPECT_FALSE(Currency::checkedSubtract(-big, big).has_value());
    EXPECT_FALSE(Currency::checkedFromDouble(std::nan("")).has_value());
    EXPECT_EQ(Currency::checkedAdd(big, -big), Currency());
    EXPECT_EQ(Currency::fromDouble(1000000000000.25).toText(2), QStringLiteral("1000000000000.25"));
    EXPECT_EQ((big + big - big), Currency::invalid()); // once invalid, always invalid
    // The invalid value compares below -big.
    EXPECT_LT(Currency::invalid(), -big);
}

TEST(Currency, RoundsToAColumnsDecimals)
{
    const struct {
        const char* value;
        int decimals;
        const char* rounded;
    } cases[] = {
        {"250.555", 2, "250.5600"}, {"-5.675", 2, "-5.6800"}, {"1.2345", 3, "1.2350"},
        {"2.5", 0, "3.0000"},       {"-2.5", 0, "-3.0000"},   {"7.1234", 4, "7.1234"},
    };
    // roundedTo rounds half away from zero at the given decimals, so 2.5 at zero decimals gives 3
    // and -2.5 gives -3. toText(4) then prints all four stored decimals.
    for (const auto& c : cases)
        EXPECT_EQ(Currency::parse(QString::fromLatin1(c.value))->roundedTo(c.decimals).toText(4),
                  QString::fromLatin1(c.rounded))
            << c.value << " to " << c.decimals;
}
