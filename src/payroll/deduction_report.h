#pragma once

#include "payroll/deduction_run.h"

#include <QStringList>

namespace zol {

class ReportDocument;
struct PayrollContext;

struct DeductionReportResult {
    DeductionRunSummary run;
    bool customLayout = false;      // a "<format>.prl" layout was used
    QStringList layoutWarnings;     // its lines that could not be read
};

// The report driver: loads the format's custom column layout when there is one, prepares
// the document (title block, column heading, page footer), runs the deduction run, which
// adds the rows, and leaves the finished document for the preview, the printer or the PDF.
DeductionReportResult PrintDeductionReport(PayrollContext& state, ReportDocument& document);

} // namespace zol
