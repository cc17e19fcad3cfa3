#pragma once

#include <QString>

namespace zol {

struct ProgramState;

// The help that "F1 Help" shows for the "Payroll" window: what the window does, its keys
// and where this store's files are, worked out from the current settings.
QString payrollWindowHelp(const ProgramState& state);

} // namespace zol
