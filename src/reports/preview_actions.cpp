/*
 * Carries out the print preview's Save and Send E-Mail steps through the Dialogs object. Save
 * first offers the price-level CSV left in the data folder, and goes on to the PDF only when there
 * is none or it was declined. Send E-Mail writes a fixed attachment in the data folder and hands
 * it to the mail program. Each failure is shown to the user and ends in a false or Stopped result.
 */
#include "reports/preview_actions.h"

#include "platform/dialogs.h"
#include "platform/mail_client.h"
#include "platform/paths.h"
#include "reports/pdf_export.h"
#include "reports/reports_context.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zol {

namespace {

const QString kSaveOption = QStringLiteral("Save Option");
const QString kFileSaveError = QStringLiteral("File save error");

// Deletes the file, showing the reason as a critical message when it cannot; the caller decides
// whether to go on.
bool removeFile(Dialogs& dialogs, const QString& path)
{
    QFile file(path);
    if (file.remove())
        return true;
    dialogs.message(QStringLiteral("\"%1\" could not be deleted: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()),
                    kFileSaveError, MessageIcon::Critical);
    return false;
}

} // namespace

QString priceLevelTempPath(const QString& dataPath) { return joinPath(dataPath, QStringLiteral("priceLevel.tmp")); }

CsvOffer offerPriceLevelCsv(Dialogs& dialogs, const QString& dataPath)
{
    const QString temp = priceLevelTempPath(dataPath);
    if (!fileExists(temp))
        return CsvOffer::NoCsv;
    if (!dialogs.askYesNo(QStringLiteral("Save as csv file for import into Excel"), kSaveOption)) {
        removeFile(dialogs, temp);   // a failure is shown; the PDF still follows
        return CsvOffer::Declined;
    }
    const QString proposal = QDir::toNativeSeparators(joinPath(dataPath, QStringLiteral("priceLevel.csv")));
    // Loops only when the user refuses to overwrite an existing file; every other branch returns.
    for (;;) {
        const std::optional<QString> answer = dialogs.input(QStringLiteral("Save file as:"), QStringLiteral("Save as"), proposal);
        // An empty name is never a file name: the question was cancelled, the CSV stays.
        if (!answer || answer->trimmed().isEmpty())
            return CsvOffer::Stopped;
        const QString typed = answer->trimmed();
        // A bare name lands in the data folder, beside the CSV, not wherever the program runs.
        const QString target = QDir::cleanPath(QDir(dataPath).absoluteFilePath(QDir::fromNativeSeparators(typed)));
        if (QFileInfo::exists(target)) {
            if (!dialogs.askYesNo(typed + QStringLiteral(" already exists. Overwrite?"), kFileSaveError))
                continue;
            // The existing file is deleted first because QFile::rename fails when the target
            // exists; if the delete fails, the CSV stays as priceLevel.tmp.
            if (!removeFile(dialogs, target))
                return CsvOffer::Stopped;
        }
        QFile file(temp);
        if (!file.rename(target)) {
            dialogs.message(QStringLiteral("The price list could not be saved as \"%1\": %2")
                                .arg(QDir::toNativeSeparators(target), file.errorString()),
                            kFileSaveError, MessageIcon::Critical);
            return CsvOffer::Stopped;
        }
        return CsvOffer::Saved;
    }
}

QString withPdfExtension(const QString& name)
{
    // For example "march" becomes "march.pdf", while "march.txt" and "archive.v2" are kept as they
    // are.
    return QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".pdf") : name;
}

bool saveReport(ReportsContext& context, const ReportDocument& document, const AskPdfFileName& askFileName)
{
    Dialogs& dialogs = *context.dialogs;
    // A saved CSV is Save's result, so no PDF is asked for; Stopped means a cancel or a failure
    // that was already shown, so Save ends with false.
    switch (offerPriceLevelCsv(dialogs, context.dataPath)) {
    case CsvOffer::Saved: return true;
    case CsvOffer::Stopped: return false;
    case CsvOffer::NoCsv:
    case CsvOffer::Declined: break;
    }
    const QString chosen = askFileName(context.dataPath).trimmed();
    if (chosen.isEmpty())
        return false;
    BusyCursor busy(dialogs);
    const QString error = SaveReportPdf(document, withPdfExtension(chosen));
    if (!error.isEmpty()) {
        dialogs.message(error, QString(), MessageIcon::Critical);
        return false;
    }
    return true;
}

QString mailAttachmentPath(const QString& dataPath) { return joinPath(dataPath, QStringLiteral("Doc1.pdf")); }

bool mailReport(ReportsContext& context, const ReportDocument& document, const QString& mailProgram)
{
    Dialogs& dialogs = *context.dialogs;
    BusyCursor busy(dialogs);
    const QString attachment = mailAttachmentPath(context.dataPath);
    // The path is always the same, so a new mail replaces the previous attachment, and only once
    // the new PDF is complete.
    const QString error = SaveReportPdf(document, attachment);
    if (!error.isEmpty()) {
        dialogs.message(error, QString(), MessageIcon::Critical);
        return false;
    }
    const MailResult sent = sendMail(composeMail(context.companyName + u' ', {attachment}), mailProgram);
    if (!sent.handedOver) {
        QFile::remove(attachment);   // nobody will read it
        dialogs.message(sent.message, QString(), MessageIcon::Information);
        return false;
    }
    return true;
}

bool removeMailAttachment(const QString& dataPath)
{
    const QString attachment = mailAttachmentPath(dataPath);
    // Existence is checked first because QFile::remove returns false for a missing file.
    return !QFileInfo::exists(attachment) || QFile::remove(attachment);
}

} // namespace zol
