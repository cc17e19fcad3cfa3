#include "payroll/export_job.h"

#include "payroll/deduction_report.h"
#include "platform/paths.h"
#include "reports/pdf_export.h"
#include "reports/report_document.h"
#include "shell/program_state.h"

#include <QDateTime>
#include <cstdio>

namespace zol {

QString uniqueReportPdfPath(const QString& folder, const QString& stamp)
{
    const QString base = QStringLiteral("Payroll Deductions ") + stamp;
    QString path = joinPath(folder, base + QStringLiteral(".pdf"));
    for (int n = 2; fileExists(path); ++n)
        path = joinPath(folder, QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    return path;
}

QString exportSummaryText(const DeductionReportResult& result, const QString& pdfPath, const QString& printed)
{
    const DeductionRunSummary& run = result.run;
    QString text;
    if (!run.recovered.isEmpty())
        text += run.recovered + QLatin1Char('\n');
    if (run.deductions == 0)
        text += QStringLiteral("No new employee charges since the last run: nothing to deduct.\n");
    text += QStringLiteral("Deductions:        %1\n").arg(run.deductions);
    text += QStringLiteral("Employees posted:  %1").arg(run.employeesPosted);
    if (run.postingsFailed > 0)
        text += QStringLiteral(" (%1 NOT posted: balance not cleared)").arg(run.postingsFailed);
    text += QLatin1Char('\n');
    text += QStringLiteral("Total:             %1\n").arg(run.total.format0_00());
    text += QStringLiteral("Last-invoice marker: \"%1\" -> \"%2\"\n").arg(run.markerBefore, run.markerAfter);
    if (!run.firstInvoice.isEmpty())
        text += QStringLiteral("Payment invoices:  %1 to %2\n").arg(run.firstInvoice, run.lastInvoice);
    if (!run.exportFile.isEmpty())
        text += QStringLiteral("Export file:       %1\n").arg(run.exportFile);
    if (!run.logFile.isEmpty())
        text += QStringLiteral("Run log:           %1\n").arg(run.logFile);
    if (!pdfPath.isEmpty())
        text += QStringLiteral("Report (PDF):      %1\n").arg(pdfPath);
    if (!printed.isEmpty())
        text += QStringLiteral("Printer:           %1\n").arg(printed);
    for (const QString& error : run.postingErrors)
        text += QStringLiteral("Not posted:        %1\n").arg(error);
    for (const QString& warning : run.warnings)
        text += QStringLiteral("Warning:           %1\n").arg(warning);
    for (const QString& warning : result.layoutWarnings)
        text += QStringLiteral("Layout file:       %1\n").arg(warning);
    return text;
}

bool RunExportJob(ProgramState& state, const ReportPrinter& print)
{
    state.startMode = StartMode::Export;
    ReportDocument document;
    const DeductionReportResult result = PrintDeductionReport(state, document);

    const QString folder = state.payroll.exportFolder();
    QString pdfPath = uniqueReportPdfPath(folder, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss")));
    const QString pdfError = SaveReportPdf(document, pdfPath);
    if (!pdfError.isEmpty()) {
        state.dialogs->message(pdfError, QStringLiteral("Report"));
        pdfPath.clear();
    }
    const QString printed = print ? print(document) : QString();

    std::fputs(exportSummaryText(result, pdfPath, printed).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    if (!result.run.ok) {
        state.dialogs->message(result.run.error, QStringLiteral("Export"));
        return false;
    }
    // Payments that could not be posted leave balances the store must clear by hand: the
    // job has not done all it should.
    return result.run.postingsFailed == 0 && pdfError.isEmpty();
}

} // namespace zol
