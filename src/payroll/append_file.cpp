/*
 * Opens a file for appending and writes each line as Windows-1252 text with CR LF, flushing every
 * time. The first failure, whether in opening or writing, is kept in error_, and every later
 * appendLine returns false without writing.
 */
#include "payroll/append_file.h"

#include "platform/text_file.h"

namespace zol {

bool AppendFile::open(const QString& path)
{
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        error_ = QStringLiteral("Cannot open %1 for writing: %2").arg(path, file_.errorString());
        return false;
    }
    return true;
}

bool AppendFile::appendLine(const QString& line)
{
    if (failed() || !file_.isOpen())
        return false;
    const QByteArray bytes = encodeWindows1252(line) + "\r\n";
    // A short write counts as a failure, the same as a failed flush.
    if (file_.write(bytes) != bytes.size() || !file_.flush()) {
        error_ = QStringLiteral("Cannot write %1: %2").arg(file_.fileName(), file_.errorString());
        return false;
    }
    return true;
}

} // namespace zol
