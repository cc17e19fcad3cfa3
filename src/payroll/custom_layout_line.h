#pragma once

#include "payroll/custom_layout.h"
#include "payroll/deduction_report_rows.h"
#include "platform/currency.h"

#include <optional>

namespace zol {

struct ProgramState;

// One line of a custom column layout for an account, as a report row whose cells are also
// the export fields; nothing when the account is gone.
std::optional<DeductionReportRow> customLayoutLine(ProgramState& state, const CustomLayout& layout,
                                                   const QString& accountCode, Currency amount);

} // namespace zol
