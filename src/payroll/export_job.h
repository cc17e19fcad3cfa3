#pragma once

#include <QString>
#include <functional>

namespace zol {

class ReportDocument;
struct ProgramState;
struct DeductionReportResult;

// Prints a finished report on the default printer. Returns what happened for the summary
// ("printed on X", "no printer is set up"); an empty text means it was not attempted.
using ReportPrinter = std::function<QString(const ReportDocument& document)>;

// The unattended export ("E"): the deduction run and its report, saved as a PDF in the
// export folder under a name with the date and time (never over an earlier one) and printed
// when a printer is set up; a short summary on stdout. False when the run failed.
bool RunExportJob(ProgramState& state, const ReportPrinter& print = {});

// A PDF name in `folder` for a report made at `stamp` that no file has yet.
QString uniqueReportPdfPath(const QString& folder, const QString& stamp);

// The summary the unattended export prints.
QString exportSummaryText(const DeductionReportResult& result, const QString& pdfPath, const QString& printed);

} // namespace zol
