#pragma once

#include <QString>
#include <functional>

namespace zol {

class Dialogs;
class ReportDocument;
struct ReportsContext;

// Save and Send E-Mail of the print preview window, apart from its widgets.

// The price-level CSV another program of the suite leaves in the data folder for this
// window to offer ("priceLevel.tmp"), and the name proposed for it ("priceLevel.csv").
QString priceLevelTempPath(const QString& dataPath);

enum class CsvOffer {
    NoCsv,      // there is none: go on to the PDF
    Declined,   // the user did not want it; it was deleted: go on to the PDF
    Saved,      // renamed to the chosen name: stop
    Stopped,    // the name question was cancelled or the file could not be saved: stop
};
// When the data folder holds the CSV: asks whether to save it for a spreadsheet, asks for
// its name (again while the user refuses to overwrite an existing file) and renames it.
CsvOffer offerPriceLevelCsv(Dialogs& dialogs, const QString& dataPath);

// The PDF file name the user chooses, starting in the given folder; empty when cancelled.
using AskPdfFileName = std::function<QString(const QString& startFolder)>;

// The name with ".pdf" added when it has no extension.
QString withPdfExtension(const QString& name);

// Save: the CSV offer, then the PDF under the chosen name, with the busy cursor. True when a
// file was saved (the CSV or the PDF); every failure is shown.
bool saveReport(ReportsContext& context, const ReportDocument& document, const AskPdfFileName& askFileName);

// The mail attachment "Doc1.pdf" in the data folder.
QString mailAttachmentPath(const QString& dataPath);

// Send E-Mail: writes the document as the attachment (replacing an earlier one) and hands
// it to the mail program with the company's name as subject. The attachment stays until
// removeMailAttachment, since the composer reads it after the program returns. True when
// the composer was started; every failure is shown.
bool mailReport(ReportsContext& context, const ReportDocument& document, const QString& mailProgram);

// Removes the mail attachment: when the preview window closes, and at start-up for one left
// by a program that ended early. False only when it is there and cannot be removed.
bool removeMailAttachment(const QString& dataPath);

} // namespace zol
