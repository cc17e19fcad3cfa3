#include "shell/ui/front_end.h"

#include "db/record_ops.h"
#include "db/table_registry.h"

namespace zol {

StartupSteps frontEndSteps()
{
    StartupSteps steps;
    steps.openTables = [](ProgramState& state) { return OpenTables(state); };
    steps.openTable = [](ProgramState& state, short table) { return OpenTable(state, table); };
    steps.closeAllTables = [](ProgramState& state) { CloseAllTables(state); };
    return steps;
}

} // namespace zol
