/*
 * Pins the whole text of each deduction report row builder: the detailed and summarized headings,
 * the detail, employee, CRS and total rows, and the posting error row. Each text is a spec of
 * alignment and width fields joined by bars, a semicolon, and then the cells joined by bars.
 */
#include "payroll/deduction_report_rows.h"

#include <gtest/gtest.h>

using namespace zol;

TEST(DeductionReportRows, ExactTexts)
{
    // The time 1305 should print as 01:05 PM, and -50 cents as -.50, with no zero before the
    // point.
    Deduction d;
    d.dateText = QStringLiteral("03/14/2026");
    d.time = 1305;
    d.payCode = QStringLiteral("D");
    d.amount = Currency::fromCents(-50);
    struct Case {
        DeductionReportRow row;
        const char* text;
    } cases[] = {
        {columnHeadingRow(false), "<2000|^1500|^1500|^1000|^1500;Employee#|Date|Time|Code|Amount"},
        {columnHeadingRow(true), "<2000|^1500|^1500|^1000|^1500;SSN|Code| Amount|Badge|Store"},
        {detailedDeductionRow(QStringLiteral("1234567890"), d),
         "<2000|^1500|^1500|^1000|>1500;1234567890|03/14/2026|01:05 PM|D|-.50"},
        {detailedTotalRow(Currency::fromCents(123456)), "<2000|^1500|^1500|^1000|>1500;Total Deductions||||1234.56"},
        {summarizedEmployeeRow(QStringLiteral("1001"), summarizedName(QStringLiteral("Doe "), QStringLiteral("John  ")),
                               Currency::fromCents(75)),
         "<2000|<3000|>2500;1001|Doe, John |.75"},
        {summarizedCrsRow(QStringLiteral("1001"), Currency::fromCents(1000), QStringLiteral("555"), QStringLiteral("D")),
         "<2000|^1500|^1500|^1000|>1500;1001|GIFT|10.00|555|D"},
        {summarizedTotalRow(Currency::fromCents(0)), "<2000|<3000|>2500;Total Deductions||.00"},
        {postingErrorRow(QStringLiteral("1001")), "^7000;Error: Employee balance not cleared. Employee:1001"},
    };
    // Each case compares the full row text, spec included, so a change to any width or alignment
    // fails here. The summarized name joins "Doe " and "John  " into "Doe, John ".
    for (const auto& c : cases)
        EXPECT_EQ(c.row.text(), QString::fromLatin1(c.text));
}
