#pragma once

namespace zol {

// The whole zolpayroll program behind main(): the command line, the dialogs of the start
// mode, the program state and start-up. Returns the process exit status.
int RunProgram(int argc, char* argv[]);

} // namespace zol
