/*
 * Builds the configuration context and creates its two owned gateways on first use: the
 * settings-file service on the context's dialogs, and the data-path holder on the context itself.
 */
#include "config/config_context.h"

#include "config/data_path.h"
#include "config/ini_services.h"

namespace zol {

ConfigContext::ConfigContext(Dialogs& dialogs_, UserSettings userSettings_)
    : dialogs(&dialogs_), userSettings(std::move(userSettings_))
{
}

ConfigContext::~ConfigContext() = default;

clsINI_Services& ConfigContext::ini()
{
    // Each later call returns the same object, so all callers share one settings-file service for
    // the context's lifetime.
    if (!ini_)
        ini_ = std::make_unique<clsINI_Services>(*dialogs);
    return *ini_;
}

clsDataPath& ConfigContext::dataPathObject()
{
    if (!dataPathObject_)
        dataPathObject_ = std::make_unique<clsDataPath>(*this);
    return *dataPathObject_;
}

} // namespace zol
