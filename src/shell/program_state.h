#pragma once

#include "payroll/payroll_context.h"
#include "shell/command_line.h"
#include "shell/terms.h"

#include <QString>

namespace zol {

// Every process-wide value of the program: one per process in the program, one per test in
// the tests. It is the one composition root: each layer below works on its own slice of it
// (ConfigContext, DbContext, ReportsContext, PayrollContext), handed to it by reference;
// nothing else holds global state.
struct ProgramState : PayrollContext {
    explicit ProgramState(Dialogs& dialogs, UserSettings userSettings = UserSettings());

    bool training = false;
    Terms terms;
};

} // namespace zol
