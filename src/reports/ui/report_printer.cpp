#include "reports/ui/report_printer.h"

#include "reports/report_painter.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace zol {

PrintResult printReport(const ReportDocument& document, QPrinter& printer, int first, int last)
{
    printer.setFullPage(true);
    const QString error = paintReport(document, printer, first, last);
    if (!error.isEmpty())
        return {false, error};
    return {true, QString()};
}

PrintResult printReportOnDefaultPrinter(const ReportDocument& document, int first, int last)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return {false, QStringLiteral("No printer is set up. Set up a printer, or save the report as a PDF file.")};
    QPrinter printer(info, QPrinter::HighResolution);
    return printReport(document, printer, first, last);
}

} // namespace zol
