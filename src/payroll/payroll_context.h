#pragma once

#include "payroll/payroll_settings.h"
#include "reports/reports_context.h"

#include <QString>

namespace zol {

// How the program was started: with windows, or for one unattended job.
enum class StartMode : short { Interactive = 0, Export = 1, Import = 2 };

// What the payroll jobs work with, on top of the report's context: the start mode, the
// user code every sale is written under, the end date of an export, the payroll settings.
struct PayrollContext : ReportsContext {
    using ReportsContext::ReportsContext;
    StartMode startMode = StartMode::Interactive;
    QString userCode;
    QString exportEndDate;     // "yyyymmdd", export mode
    PayrollSettings payroll;
};

} // namespace zol
