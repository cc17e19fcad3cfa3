/*
 * Tests the payroll deduction helpers: reading a number from an account code, ordering deductions
 * by that number, and formatting sale times and invoice numbers. Two local helpers build a
 * deduction from an account and cents and turn a list into "code:amount" strings, so a whole order
 * is checked in one expectation. Each deduction in a sort test has a different amount, which shows
 * where each one ended up and so exposes the order among equal codes. The last sort test checks
 * sortDeductions against a one-at-a-time reference over 500 pseudo-random deductions.
 */
#include "payroll/deduction.h"

#include <gtest/gtest.h>

using namespace zol;

namespace {

Deduction charge(const char* account, std::int64_t cents)
{
    Deduction d;
    d.accountCode = QString::fromLatin1(account);
    d.amount = Currency::fromCents(cents);
    return d;
}

// Each entry reads as code, colon, then amount with two decimals: charge("20", 100) becomes
// "20:1.00".
QStringList order(const DeductionList& list)
{
    QStringList result;
    for (const auto& d : list)
        result << d.accountCode + QLatin1Char(':') + d.amount.format0_00();
    return result;
}

} // namespace

TEST(AccountCodeValue, ReadsTheLeadingNumberLikeTheSuite)
{
    struct Case {
        const char* code;
        double value;
    } cases[] = {{"1001", 1001}, {"  42", 42}, {"12AB", 12}, {"AB12", 0}, {"", 0},
                 {"1 2", 12},    {"-5", -5},   {"7.5x", 7.5}, {"007", 7}};
    // The leading number is read after any leading blanks and stops at the first character that
    // cannot belong to it. A blank inside the digits is passed over ("1 2" gives 12), and a code
    // with no leading number gives 0 ("AB12", "").
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(accountCodeValue(QString::fromLatin1(c.code)), c.value) << c.code;
}

TEST(SortDeductions, InsertsBeforeTheFirstEqualOrGreaterValue)
{
    // Found order: 20(a), 10, 20(b), 5. Equal values end in reverse order of finding.
    const DeductionList found = {charge("20", 100), charge("10", 200), charge("20", 300), charge("5", 400)};
    // Trace: 20(a) goes in; 10 goes before it; 20(b) stops at the first value not below 20, which
    // is 20(a), and goes in front of it; 5 goes first.
    EXPECT_EQ(order(sortDeductions(found)),
              (QStringList{"5:4.00", "10:2.00", "20:3.00", "20:1.00"}));
}

TEST(SortDeductions, CodesThatAreNotNumbersInterleave)
{
    // Both count as 0: every new one goes first, so SMITH and JONES alternate.
    const DeductionList found = {charge("SMITH", 100), charge("JONES", 200), charge("SMITH", 300),
                                 charge("1", 400)};
    EXPECT_EQ(order(sortDeductions(found)),
              (QStringList{"SMITH:3.00", "JONES:2.00", "SMITH:1.00", "1:4.00"}));
}

TEST(SortDeductions, GivesTheInsertionRulesOrderOnManyEqualAndMixedCodes)
{
    // The rule as the suite states it, one insertion at a time: the reference for the fast sort.
    const auto byInsertion = [](const DeductionList& found) {
        DeductionList placed;
        for (const Deduction& d : found) {
            // Each deduction goes before the first placed one whose value is not lower, so it
            // lands ahead of any earlier equal values.
            qsizetype at = 0;
            while (at < placed.size() && accountCodeValue(placed[at].accountCode) < accountCodeValue(d.accountCode))
                ++at;
            placed.insert(at, d);
        }
        return placed;
    };
    // The codes mix repeats, non-numbers (value 0), a zero, a leading blank (" 1001" equals 1001),
    // a trailing letter ("1003x" equals 1003) and a negative, so many equal values meet.
    const char* codes[] = {"1003", "SMITH", "1001", "1003", "0", "JONES", "1001", " 1001", "1003x", "-2", "1002"};
    DeductionList found;
    // A fixed seed and a linear congruential step give the same sequence on every run. The amount
    // i makes every deduction distinct.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 500; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The upper bits of the seed pick one of the 11 codes.
        found << charge(codes[(seed >> 16) % std::size(codes)], i);
    }
    EXPECT_EQ(order(sortDeductions(found)), order(byInsertion(found)));
}

TEST(SaleTimes, TwelveAndTwentyFourHourTexts)
{
    struct Case {
        short hhmm;
        const char* twelve;
        const char* twentyFour;
    } cases[] = {{0, "", ""},          {-5, "", ""},           {5, "12:05 AM", "00:05"},
                 {930, "09:30 AM", "09:30"}, {1200, "12:00 PM", "12:00"}, {1745, "05:45 PM", "17:45"}};
    for (const auto& c : cases) {
        EXPECT_EQ(saleTime12(c.hhmm), QString::fromLatin1(c.twelve)) << c.hhmm;
        EXPECT_EQ(saleTime24(c.hhmm), QString::fromLatin1(c.twentyFour)) << c.hhmm;
    }
    // The invoice number is padded with zeros to seven digits.
    EXPECT_EQ(invoiceText(42), QStringLiteral("0000042"));
    EXPECT_EQ(invoiceText(1234567), QStringLiteral("1234567"));
}
