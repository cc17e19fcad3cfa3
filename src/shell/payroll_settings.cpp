#include "shell/payroll_settings.h"

#include "shell/program_state.h"

namespace zol {

// Placeholder until the INI services land.
bool ReadPayrollSettings(ProgramState& state)
{
    state.payroll = PayrollSettings();
    state.payroll.format = QStringLiteral("Kronos");
    state.payroll.exportPath = state.dataPath;
    return true;
}

bool SavePayrollSettings(ProgramState&) { return false; }

} // namespace zol
