/*
 * Runs the deduction report set up in the report specifications window and shows its outcome.
 * ShowReportSpecifications gives the window a runReport action that calls RunInteractiveExport.
 * While PrintDeductionReport works, that call routes its progress text through state.progress into
 * the window's status panel. It then shows an error, or a note of what needs attention, a final
 * status and the print preview.
 */
#include "shell/ui/interactive_export.h"

#include "payroll/deduction_report.h"
#include "payroll/ui/frm_report_specs.h"
#include "reports/report_document.h"
#include "reports/ui/frm_smprnt_preview.h"
#include "shell/program_state.h"

#include <QLabel>
#include <QStatusBar>

namespace zol {

namespace {

// What the clerk must know before looking at the report; empty when the run went plainly.
QString attentionText(const DeductionReportResult& result)
{
    const DeductionRunSummary& run = result.run;
    // The order is fixed: the recovered-run note, failed postings with their errors, run warnings,
    // then layout-file warnings.
    QStringList lines;
    if (!run.recovered.isEmpty())
        lines << run.recovered;
    if (run.postingsFailed > 0) {
        lines << QStringLiteral("%1 employee payment(s) could not be posted; their balances were not cleared. "
                                "The next export posts them:")
                     .arg(run.postingsFailed);
        lines << run.postingErrors;
    }
    lines << run.warnings;
    for (const QString& warning : result.layoutWarnings)
        lines << QStringLiteral("Layout file: ") + warning;
    // With nothing collected the join is empty, which the caller takes as nothing to say.
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void RunInteractiveExport(ProgramState& state, QWidget* parent, const std::function<void(const QString&)>& status)
{
    ReportDocument document;
    DeductionReportResult result;
    {
        // The busy cursor's scope closes before any message, so the messages appear with the
        // normal cursor.
        BusyCursor busy(*state.dialogs);
        state.progress = status;
        result = PrintDeductionReport(state, document);
        // Cleared right after the run, so nothing routes progress to this call's status callback
        // once it has returned.
        state.progress = nullptr;
    }
    // A failed run shows only its error; no preview is opened.
    if (!result.run.ok) {
        state.dialogs->message(result.run.error, QStringLiteral("Export Payroll Deductions"), MessageIcon::Critical);
        return;
    }
    if (const QString text = attentionText(result); !text.isEmpty())
        state.dialogs->message(text, QStringLiteral("Export Payroll Deductions"), MessageIcon::Exclamation);
    if (status)
        status(result.run.deductions == 0 ? QStringLiteral("No new employee charges since the last run")
                                          : QStringLiteral("Done: %1 employee(s) posted").arg(result.run.employeesPosted));
    frmSMPRNT_PREVIEW preview(state, document, parent);
    preview.present(1);
}

void ShowReportSpecifications(ProgramState& state, QWidget* parent, const std::function<void()>& shutdown)
{
    frmReportSpecs* window = nullptr;
    frmReportSpecs::Actions actions;
    actions.shutdown = shutdown;
    // window is captured by reference and set before exec(), so by the time the button can run
    // this action it points at the live window.
    actions.runReport = [&state, &window] {
        RunInteractiveExport(state, window, [&window](const QString& text) {
            window->sbrReportStatusPanel1->setText(QStringLiteral("Status: ") + text);
        });
    };
    frmReportSpecs specs(state, actions, parent);
    window = &specs;
    specs.exec();
}

} // namespace zol
