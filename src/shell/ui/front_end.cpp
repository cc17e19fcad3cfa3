/*
 * Plugs the real subsystems into StartupSteps: opening and closing tables, the import and export
 * jobs, the loading window and the interactive start. runInteractive chooses the first window from
 * the payroll format. A "KC" installation goes straight to the report specifications, which end
 * the program when closed. Any other gets the Payroll launcher, whose buttons open the import
 * window or the report specifications. An unattended export prints its report through
 * printOnDefaultPrinter.
 */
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
#include "shell/ui/interactive_export.h"
#include "reports/preview_actions.h"

#include <QPrinterInfo>
#include <memory>

namespace zol {

namespace {

ReportPrinting printOnDefaultPrinter(const ReportDocument& document)
{
    // With no default printer the result is a plain message, and no print is attempted.
    if (QPrinterInfo::defaultPrinter().isNull())
        return {false, QStringLiteral("no default printer")};
    const PrintResult result = printReportOnDefaultPrinter(document);
    if (result.printed)
        return {true, QPrinterInfo::defaultPrinter().printerName()};
    return {false, result.message};
}

int runInteractive(ProgramState& state, const StartupSteps& steps)
{
    // A mail attachment left by a preview that never closed (the program was killed).
    if (!removeMailAttachment(state.dataPath))
        state.dialogs->message(QStringLiteral("The mail attachment left in %1 could not be removed.").arg(state.dataPath));
    // Captures by reference; it is only called from the modal windows below, while this call is
    // still running.
    const auto shutdown = [&state, &steps] { ShutdownProgram(state, steps); };
    if (state.payroll.format == QLatin1String("KC")) {
        ShowReportSpecifications(state, nullptr, shutdown);
        return ExitOk;
    }
    FrmMain* main = nullptr;
    FrmMain::Actions actions;
    actions.showImport = [&state] {
        FrmImport window(state);
        window.exec();
    };
    // main is captured by reference and is set just before exec(), so the report window gets the
    // launcher as parent; the empty shutdown means closing it only returns to the launcher.
    actions.showExport = [&state, &main] { ShowReportSpecifications(state, main, {}); };
    actions.shutdown = shutdown;
    FrmMain window(state, actions);
    main = &window;
    window.exec();
    return ExitOk;
}

} // namespace

StartupSteps frontEndSteps()
{
    StartupSteps steps;
    // A shared slot, so the copies of both lambdas in the returned steps show and destroy the same
    // window.
    auto loading = std::make_shared<std::unique_ptr<FrmLoading>>();
    steps.showLoading = [loading](ProgramState& state) {
        // Unattended runs never create the window; hideLoading then resets an empty pointer.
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
    // steps is copied when this lambda is made, before runInteractive is assigned, so the copy's
    // runInteractive is empty; runInteractive uses the copy only to hand to ShutdownProgram.
    steps.runInteractive = [steps](ProgramState& state) { return runInteractive(state, steps); };
    return steps;
}

} // namespace zol
