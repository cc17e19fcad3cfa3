#pragma once

#include "payroll/payroll_settings.h"
#include "reports/reports_context.h"

#include <QString>
#include <functional>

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
    // What a long job is doing now ("Gathering… 1,200 sales"), for a window's status line;
    // empty when nobody watches (the unattended jobs).
    std::function<void(const QString&)> progress;
};

// Tells the watcher, if any, what the job is doing.
inline void reportProgress(const PayrollContext& state, const QString& text)
{
    if (state.progress)
        state.progress(text);
}

} // namespace zol
