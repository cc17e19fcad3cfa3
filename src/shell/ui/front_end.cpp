#include "shell/ui/front_end.h"

#include "db/record_ops.h"
#include "db/table_registry.h"
#include "payroll/export_job.h"
#include "payroll/import_job.h"
#include "payroll/ui/frm_import.h"
#include "reports/ui/report_printer.h"
#include "shell/program_state.h"
#include "shell/ui/frm_loading.h"
#include "tables/table_catalog.h"
#include "shell/ui/frm_main.h"

#include <QPrinterInfo>
#include <memory>

namespace zol {

namespace {

ReportPrinting printOnDefaultPrinter(const ReportDocument& document)
{
    if (QPrinterInfo::defaultPrinter().isNull())
        return {false, QStringLiteral("no default printer")};
    const PrintResult result = printReportOnDefaultPrinter(document);
    if (result.printed)
        return {true, QPrinterInfo::defaultPrinter().printerName()};
    return {false, result.message};
}

int runInteractive(ProgramState& state, const StartupSteps& steps)
{
    const auto reportWindowMissing = [&state] {
        state.dialogs->message(QStringLiteral("The report specifications window is not in this version yet. "
                                              "Run the export unattended with: zolpayroll E"),
                               QStringLiteral("Export Payroll Deductions"), MessageIcon::Information);
    };
    if (state.payroll.format == QLatin1String("KC")) {
        reportWindowMissing();
        ShutdownProgram(state, steps);
        return ExitOk;
    }
    FrmMain::Actions actions;
    actions.showImport = [&state] {
        FrmImport window(state);
        window.exec();
    };
    actions.showExport = reportWindowMissing;
    actions.shutdown = [&state, &steps] { ShutdownProgram(state, steps); };
    FrmMain window(state, actions);
    window.exec();
    return ExitOk;
}

} // namespace

StartupSteps frontEndSteps()
{
    StartupSteps steps;
    auto loading = std::make_shared<std::unique_ptr<FrmLoading>>();
    steps.showLoading = [loading](ProgramState& state) {
        if (state.dialogs->unattended())
            return;
        *loading = std::make_unique<FrmLoading>();
        (*loading)->show();
        state.dialogs->processEvents();
    };
    steps.hideLoading = [loading](ProgramState&) { loading->reset(); };
    steps.openTables = [](ProgramState& state) { return OpenTables(state); };
    steps.openTable = [](ProgramState& state, short table) { return OpenTable(state, table); };
    steps.closeAllTables = [](ProgramState& state) { CloseAllTables(state); };
    steps.runImport = [](ProgramState& state, const QString& file) { return RunImportJob(state, file); };
    steps.runExport = [](ProgramState& state) { return RunExportJob(state, printOnDefaultPrinter); };
    steps.runInteractive = [steps](ProgramState& state) { return runInteractive(state, steps); };
    return steps;
}

} // namespace zol
