#include "config/network_check.h"

#include "config/data_path.h"
#include "platform/paths.h"
#include "config/config_context.h"

namespace zol {

namespace {

bool samePath(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    return withoutTrailingSeparator(a).compare(withoutTrailingSeparator(b), cs) == 0;
}

} // namespace

bool CheckNetworkPath(ConfigContext& state)
{
    if (state.localMode)
        return true;
    const QString dataPath = state.dataPathObject().DataPath;
    while (!folderExists(dataPath)) {
        if (samePath(dataPath, safeFolder(state.userSettings)))
            state.localMode = true;
        if (!state.dialogs->askYesNo(QStringLiteral("Server not found. Check Server and Network Connections.")
                                         + QStringLiteral("\r\n") + QStringLiteral(" Retry?"),
                                     QStringLiteral("Network Error"), MessageIcon::Question))
            return false;
    }
    return true;
}

} // namespace zol
