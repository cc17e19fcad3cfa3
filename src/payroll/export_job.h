#pragma once

#include <QString>
#include <functional>

namespace zol {

class ReportDocument;
struct PayrollContext;
struct DeductionReportResult;

// What printing a finished report on the default printer did, for the summary: the printer's
// name, or why nothing was printed ("no default printer").
struct ReportPrinting {
    bool printed = false;
    QString text;
};
using ReportPrinter = std::function<ReportPrinting(const ReportDocument& document)>;

// The unattended export ("E"): the deduction run and its report, saved as a PDF in the
// export folder under a name with the date and time (never over an earlier one) and printed
// when a printer is set up; a short summary on stdout, warnings on stderr. A night with
// nothing to deduct leaves no report file in the export folder, which is also the payroll
// system's pickup folder. False when the run failed.
bool RunExportJob(PayrollContext& state, const ReportPrinter& print = {});

// A PDF name in `folder` for a report made at `stamp` that no file has yet.
QString uniqueReportPdfPath(const QString& folder, const QString& stamp);

// The summary the unattended export prints.
QString exportSummaryText(const DeductionReportResult& result, const QString& pdfPath, const ReportPrinting& printing);

} // namespace zol
