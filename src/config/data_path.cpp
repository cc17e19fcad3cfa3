#include "config/data_path.h"

#include "platform/paths.h"
#include "shell/program_state.h"

namespace zol {

// Placeholder until the full data-path object lands: the stored data path, when it exists.
bool DataPathOpen(ProgramState& state, short)
{
    clsDataPath& dp = state.dataPathObject();
    dp.DataPath = withoutTrailingSeparator(
        state.userSettings.get(suiteApplication(), QStringLiteral("DATABASE"), QStringLiteral("DATAPATH")).trimmed());
    return folderExists(dp.DataPath);
}

} // namespace zol
