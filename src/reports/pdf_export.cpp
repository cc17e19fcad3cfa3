/*
 * Writes a report document to a PDF through a save file, so an existing file at the path is
 * replaced only when painting and the commit both succeed. Each failure comes back as one message
 * for the user, built by failure.
 */
#include "reports/pdf_export.h"

#include "reports/report_painter.h"

#include <QDir>
#include <QPdfWriter>
#include <QSaveFile>

namespace zol {

namespace {
QString failure(const QString& path, const QString& reason)
{
    return QStringLiteral("The report could not be saved as \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), reason);
}
} // namespace

QString SaveReportPdf(const ReportDocument& document, const QString& path)
{
    if (path.trimmed().isEmpty())
        return failure(path, QStringLiteral("no file name was given."));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(path, file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("zolpayroll"));
        const QString error = paintReport(document, writer);
        if (!error.isEmpty()) {
            file.cancelWriting();
            return failure(path, error);
        }
    }
    // The writer is destroyed at the end of the block above, so it is finished with the file
    // before the file is committed.
    if (!file.commit())
        return failure(path, file.errorString());
    return QString();
}

} // namespace zol
