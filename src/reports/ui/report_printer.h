#pragma once

#include <QString>
#include <memory>

class QPrinter;

namespace zol {

class ReportDocument;

struct PrintResult {
    bool printed = false;
    QString message;   // why nothing was printed, for the user
};

// Prints pages first..last (0-based; last -1 means to the end) on the given printer through
// the report painter, on the whole sheet.
PrintResult printReport(const ReportDocument& document, QPrinter& printer, int first = 0, int last = -1);

// The system's default printer; null when none is set up.
std::unique_ptr<QPrinter> defaultPrinter();
// What the user is told when there is no printer.
QString noPrinterMessage();

// The same on the system's default printer; when none is set up nothing is printed and the
// result says so.
PrintResult printReportOnDefaultPrinter(const ReportDocument& document, int first = 0, int last = -1);

} // namespace zol
