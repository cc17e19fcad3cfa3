#pragma once

#include "payroll/custom_layout.h"
#include "payroll/deduction_report_rows.h"
#include "platform/currency.h"

#include <optional>

namespace zol {

struct PayrollContext;

// One line of a custom column layout for an account, as a report row whose cells are also
// the export fields: the layout's columns, the deduction's date text in a detailed run (the
// heading announces a Date there), and the amount. Nothing when the account is gone.
std::optional<DeductionReportRow> customLayoutLine(PayrollContext& state, const CustomLayout& layout,
                                                   const QString& accountCode, Currency amount,
                                                   const std::optional<QString>& dateText = std::nullopt);

// The total row of a run with a custom layout, in the columns of its lines, so the total
// stands under Amount.
DeductionReportRow customTotalRow(const CustomLayout& layout, bool withDate, Currency total);

} // namespace zol
