/*
 * Prints a report through the same report painter the screen uses. The default-printer variant
 * first looks up the system default and, when there is none, returns a message for the user
 * instead of printing.
 */
#include "reports/ui/report_printer.h"

#include "reports/report_painter.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace zol {

PrintResult printReport(const ReportDocument& document, QPrinter& printer, int first, int last)
{
    // Full-page mode puts the painter's origin at the sheet's edge, not at the printable margin.
    printer.setFullPage(true);
    // An empty error text means the pages were painted.
    const QString error = paintReport(document, printer, first, last);
    if (!error.isEmpty())
        return {false, error};
    return {true, QString()};
}

std::unique_ptr<QPrinter> defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

QString noPrinterMessage()
{
    return QStringLiteral("No printer is set up. Set up a printer, or save the report as a PDF file.");
}

PrintResult printReportOnDefaultPrinter(const ReportDocument& document, int first, int last)
{
    const std::unique_ptr<QPrinter> printer = defaultPrinter();
    if (!printer)
        return {false, noPrinterMessage()};
    return printReport(document, *printer, first, last);
}

} // namespace zol
