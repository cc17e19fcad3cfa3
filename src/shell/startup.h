#pragma once

#include "shell/command_line.h"

#include <QString>
#include <functional>

namespace zol {

struct ProgramState;

// Exit statuses of the process.
enum ExitStatus : int {
    ExitOk = 0,
    ExitJobFailed = 1,       // the export or import ran into an error, or did not run
    ExitStartFailed = 2,     // no usable data path, database or table
    ExitUsage = 64,
};

// The pieces that start-up calls in order. Each later subsystem plugs its function in; one
// left empty says plainly that it is not available and the start ends with a failure.
struct StartupSteps {
    std::function<void(ProgramState&)> showLoading;
    std::function<void(ProgramState&)> hideLoading;
    std::function<bool(ProgramState&)> openTables;             // database and registry
    std::function<bool(ProgramState&, short table)> openTable; // tables 1 to 6
    std::function<void(ProgramState&)> closeAllTables;
    std::function<int(ProgramState&)> runInteractive;          // main or report window
    std::function<bool(ProgramState&, const QString& importFile)> runImport;
    std::function<bool(ProgramState&)> runExport;
};

// Runs the start-up sequence for the parsed command line and, by start mode, the job or
// the first window. Returns the process exit status.
int RunStartup(ProgramState& state, const CommandLine& commandLine, const StartupSteps& steps);

// Closes all tables and asks the process to end (interactive exits go through here).
void ShutdownProgram(ProgramState& state, const StartupSteps& steps);

} // namespace zol
