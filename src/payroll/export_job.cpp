/*
 * Runs the unattended export. PrintDeductionReport does the deduction run and fills a
 * ReportDocument. RunExportJob then saves that document as a PDF under a fresh time-stamped name
 * and hands it to the printer callback, but only when the run produced something worth reporting.
 * After that it writes exportSummaryText to stdout and the warnings to stderr. The job returns
 * false when the run failed, when any posting failed, or when the PDF could not be saved.
 */
#include "payroll/export_job.h"

#include "payroll/deduction_report.h"
#include "platform/paths.h"
#include "reports/pdf_export.h"
#include "reports/report_document.h"
#include "payroll/payroll_context.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <cstdio>

namespace zol {

// Probes names in order: "Payroll Deductions S.pdf", then "Payroll Deductions S (2).pdf", "(3)"
// and so on, returning the first one no file holds.
QString uniqueReportPdfPath(const QString& folder, const QString& stamp)
{
    const QString base = QStringLiteral("Payroll Deductions ") + stamp;
    QString path = joinPath(folder, base + QStringLiteral(".pdf"));
    for (int n = 2; fileExists(path); ++n)
        path = joinPath(folder, QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    return path;
}

QString exportSummaryText(const DeductionReportResult& result, const QString& pdfPath, const ReportPrinting& printing)
{
    const DeductionRunSummary& run = result.run;
    QString text;
    // A recovery message, when present, heads the summary.
    if (!run.recovered.isEmpty())
        text += run.recovered + QLatin1Char('\n');
    // Even with zero deductions the counts below are still printed.
    if (run.deductions == 0)
        text += QStringLiteral("No new employee charges since the last run: nothing to deduct.\n");
    text += QStringLiteral("Deductions:        %1\n").arg(run.deductions);
    text += QStringLiteral("Employees posted:  %1").arg(run.employeesPosted);
    // The failure count is appended to the "Employees posted" line before its line break.
    if (run.postingsFailed > 0)
        text += QStringLiteral(" (%1 NOT posted: balance not cleared)").arg(run.postingsFailed);
    text += QLatin1Char('\n');
    text += QStringLiteral("Total:             %1\n").arg(run.total.format0_00());
    text += QStringLiteral("Last-invoice marker: \"%1\" -> \"%2\"\n").arg(run.markerBefore, run.markerAfter);
    // The invoice range appears only when the run issued payment invoices.
    if (!run.firstInvoice.isEmpty())
        text += QStringLiteral("Payment invoices:  %1 to %2\n").arg(run.firstInvoice, run.lastInvoice);
    if (!run.exportFile.isEmpty())
        text += QStringLiteral("Export file:       %1\n").arg(run.exportFile);
    if (!run.logFile.isEmpty())
        text += QStringLiteral("Run log:           %1\n").arg(run.logFile);
    // One plain line on where the report went.
    if (!pdfPath.isEmpty() && printing.printed)
        text += QStringLiteral("Report:            saved as %1 and printed on %2\n").arg(pdfPath, printing.text);
    else if (!pdfPath.isEmpty())
        text += QStringLiteral("Report:            saved as %1 (not printed: %2)\n")
                    .arg(pdfPath, printing.text.isEmpty() ? QStringLiteral("no default printer") : printing.text);
    else if (printing.printed)
        text += QStringLiteral("Report:            printed on %1\n").arg(printing.text);
    // Posting errors, run warnings and layout-file warnings follow the report line, one per line.
    for (const QString& error : run.postingErrors)
        text += QStringLiteral("Not posted:        %1\n").arg(error);
    for (const QString& warning : run.warnings)
        text += QStringLiteral("Warning:           %1\n").arg(warning);
    for (const QString& warning : result.layoutWarnings)
        text += QStringLiteral("Layout file:       %1\n").arg(warning);
    return text;
}

bool RunExportJob(PayrollContext& state, const ReportPrinter& print)
{
    // The mode is set on the shared state before PrintDeductionReport receives it.
    state.startMode = StartMode::Export;
    ReportDocument document;
    const DeductionReportResult result = PrintDeductionReport(state, document);
    const DeductionRunSummary& run = result.run;
    // The clock starts after the run, so its reading covers only PDF saving and printing, which is
    // the "report" phase. The run's own phases arrive in run.phases.
    QElapsedTimer reportClock;
    reportClock.start();

    // A report with nothing of this night in it is not worth a file in the pickup folder.
    const bool worthKeeping = run.deductions > 0 || !run.recovered.isEmpty() || !run.warnings.isEmpty()
        || !run.postingErrors.isEmpty();
    QString pdfPath;
    QString pdfError;
    ReportPrinting printing;
    if (worthKeeping) {
        // The stamp is precise to the second. Two runs within the same second get the "(2)" suffix
        // rather than overwriting each other.
        pdfPath = uniqueReportPdfPath(state.payroll.exportFolder(),
                                      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss")));
        pdfError = SaveReportPdf(document, pdfPath);
        // A failed save is shown as a message, and the path is cleared so the summary does not
        // claim a saved file. The job still returns false at the end.
        if (!pdfError.isEmpty()) {
            state.dialogs->message(pdfError, QStringLiteral("Report"));
            pdfPath.clear();
        }
        // print is optional. Without it, printing stays unprinted with empty text, and the summary
        // then says "no default printer".
        if (print)
            printing = print(document);
    }

    // For the benchmarks: where the time went, when asked.
    if (qEnvironmentVariableIntValue("ZOL_PHASE_TIMES") == 1) {
        QList<QPair<QString, qint64>> phases = run.phases;
        phases.append({QStringLiteral("report"), reportClock.elapsed()});
        for (const auto& [name, ms] : phases)
            std::fprintf(stderr, "phase %s: %.3f s\n", name.toLocal8Bit().constData(), double(ms) / 1000.0);
    }
    // The summary is printed and flushed before the failure check, so a failed run still reports
    // its counts.
    std::fputs(exportSummaryText(result, pdfPath, printing).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    for (const QString& warning : run.warnings)
        std::fprintf(stderr, "Warning: %s\n", warning.toLocal8Bit().constData());
    // A failed run returns false whatever its postings or PDF did.
    if (!run.ok) {
        state.dialogs->message(run.error, QStringLiteral("Export"));
        return false;
    }
    // Payments that could not be posted leave balances the store must clear by hand: the
    // job has not done all it should.
    return run.postingsFailed == 0 && pdfError.isEmpty();
}

} // namespace zol
