/*
 * Builds each deduction report row as a format and its cells. Detail rows share one five-column
 * format and summary rows share a three-column one, so totals and CRS rows line up under their
 * headings.
 */
#include "payroll/deduction_report_rows.h"

namespace zol {

namespace {

// Widths are 2000, 1500, 1500, 1000 and 1500 twips, with the amount right-aligned. The CRS summary
// row reuses this format.
const QString kDetailFormat = QStringLiteral("<2000|^1500|^1500|^1000|>1500");
const QString kSummaryFormat = QStringLiteral("<2000|<3000|>2500");

} // namespace

DeductionReportRow columnHeadingRow(bool crsFormat)
{
    if (crsFormat)
        return {QStringLiteral("<2000|^1500|^1500|^1000|^1500"), {"SSN", "Code", " Amount", "Badge", "Store"}};
    return {QStringLiteral("<2000|^1500|^1500|^1000|^1500"), {"Employee#", "Date", "Time", "Code", "Amount"}};
}

DeductionReportRow detailedDeductionRow(const QString& employeeNumber, const Deduction& deduction)
{
    // saleTime12 leaves the cell empty for time 0; 1345 shows as "01:45 PM".
    return {kDetailFormat,
            {employeeNumber, deduction.dateText, saleTime12(deduction.time), deduction.payCode,
             deduction.amount.formatDot00()}};
}

DeductionReportRow detailedTotalRow(Currency total)
{
    // The empty middle cells keep the total in the fifth, amount column.
    return {kDetailFormat, {QStringLiteral("Total Deductions"), {}, {}, {}, total.formatDot00()}};
}

DeductionReportRow summarizedEmployeeRow(const QString& employeeNumber, const QString& name, Currency total)
{
    return {kSummaryFormat, {employeeNumber, name, total.formatDot00()}};
}

DeductionReportRow summarizedCrsRow(const QString& accountCode, Currency total, const QString& employeeNumber,
                                    const QString& payCode)
{
    return {kDetailFormat, {accountCode, QStringLiteral("GIFT"), total.formatDot00(), employeeNumber, payCode}};
}

DeductionReportRow summarizedTotalRow(Currency total)
{
    return {kSummaryFormat, {QStringLiteral("Total Deductions"), {}, total.formatDot00()}};
}

DeductionReportRow postingErrorRow(const QString& employeeNumber)
{
    return {QStringLiteral("^7000"), {QStringLiteral("Error: Employee balance not cleared. Employee:") + employeeNumber}};
}

QString summarizedName(const QString& lastName, const QString& firstName)
{
    // Both parts are trimmed before they are joined; the trailing blank is part of the result.
    return lastName.trimmed() + QStringLiteral(", ") + firstName.trimmed() + QLatin1Char(' ');
}

} // namespace zol
