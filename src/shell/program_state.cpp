#include "shell/program_state.h"

#include "config/data_path.h"
#include "config/ini_services.h"
#include "db/database.h"

namespace zol {

ProgramState::ProgramState(Dialogs& dialogs_, UserSettings userSettings_)
    : dialogs(&dialogs_), userSettings(std::move(userSettings_))
{
}

ProgramState::~ProgramState() = default;

clsINI_Services& ProgramState::ini()
{
    if (!ini_)
        ini_ = std::make_unique<clsINI_Services>(*dialogs);
    return *ini_;
}

clsDataPath& ProgramState::dataPathObject()
{
    if (!dataPathObject_)
        dataPathObject_ = std::make_unique<clsDataPath>(*this);
    return *dataPathObject_;
}

} // namespace zol
