#pragma once

#include "platform/dialogs.h"
#include "platform/user_settings.h"

#include <QString>
#include <functional>
#include <memory>

namespace zol {

class clsINI_Services;
class clsDataPath;

// What the configuration layer works with: the dialogs, the per-user settings, the data
// folder and the local-mode flag, and the two gateways it owns (the settings file and the
// data-path holder). Each layer above adds what it needs in a context of its own; the
// program state of the shell is the last of them.
struct ConfigContext {
    ConfigContext(Dialogs& dialogs, UserSettings userSettings);
    virtual ~ConfigContext();
    ConfigContext(const ConfigContext&) = delete;
    ConfigContext& operator=(const ConfigContext&) = delete;

    Dialogs* dialogs;
    UserSettings userSettings;
    QString dataPath;          // no trailing separator
    QString programFolder;     // the executable's folder
    bool localMode = false;    // working on the local safe folder
    QString defaultFontName = QStringLiteral("Arial");   // of every window's controls

    // The settings-file gateway, created on first use.
    clsINI_Services& ini();
    // The data-path holder, created on first use.
    clsDataPath& dataPathObject();
    // Shows the "Set Data Path" window modally; true when accepted. Empty: answered Cancel.
    std::function<bool()> showDataPathWindow;
    // Shows the point-of-sale program's network dialog with this text and returns the
    // choice: "R" retry, "L" local mode, "X" exit. Empty: no such window (answered "X").
    std::function<QString(const QString& text)> showSafeDialog;
    // The running program's file name; empty: this process's.
    QString programFileName;

private:
    std::unique_ptr<clsINI_Services> ini_;
    std::unique_ptr<clsDataPath> dataPathObject_;
};

} // namespace zol
