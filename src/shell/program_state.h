#pragma once

#include "platform/dialogs.h"
#include "platform/user_settings.h"
#include "reports/report_spec.h"
#include "shell/command_line.h"
#include "shell/payroll_settings.h"
#include "shell/terms.h"

#include <QString>
#include <functional>
#include <memory>

namespace zol {

class clsINI_Services;
class clsDataPath;
class Database;

// Every process-wide value of the program: one per process in the program, one per test in
// the tests. Operations reach it by reference; nothing else holds global state.
struct ProgramState {
    explicit ProgramState(Dialogs& dialogs, UserSettings userSettings = UserSettings());
    ~ProgramState();
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    Dialogs* dialogs;
    UserSettings userSettings;

    StartMode startMode = StartMode::Interactive;
    QString userCode;
    QString dataPath;          // no trailing separator
    bool training = false;
    QString programFolder;     // the executable's folder
    QString defaultFontName = QStringLiteral("Arial");
    QString exportEndDate;     // "yyyymmdd", export mode
    QString companyName;       // for report headings
    bool headOffice = false;
    bool localMode = false;    // working on the local safe folder
    Terms terms;
    PayrollSettings payroll;
    ReportSpec reportSpec;

    // The settings-file gateway, created on first use.
    clsINI_Services& ini();
    // The data-path holder, created on first use.
    clsDataPath& dataPathObject();
    // Shows the "Set Data Path" window modally; true when accepted. Empty: answered Cancel.
    std::function<bool(ProgramState&)> showDataPathWindow;

    std::unique_ptr<Database> database;

private:
    std::unique_ptr<clsINI_Services> ini_;
    std::unique_ptr<clsDataPath> dataPathObject_;
};

} // namespace zol
