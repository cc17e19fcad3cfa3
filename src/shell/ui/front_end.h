#pragma once

#include "shell/startup.h"

namespace zol {

// The start-up steps of the real program: the database layer, the jobs and the windows.
StartupSteps frontEndSteps();

} // namespace zol
