#include "shell/program_state.h"

namespace zol {

// Passes the dialogs and user settings straight to the PayrollContext base.
ProgramState::ProgramState(Dialogs& dialogs_, UserSettings userSettings_)
    : PayrollContext(dialogs_, std::move(userSettings_))
{
}

} // namespace zol
