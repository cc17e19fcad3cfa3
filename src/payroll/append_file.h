#pragma once

#include <QFile>
#include <QString>

namespace zol {

// A text file held open for appending during a run: Windows-1252 lines ended by CR LF, each
// flushed as it is written, so what the run reports as written is on disk. Once a write
// fails the file stays failed and error() says why.
class AppendFile {
public:
    AppendFile() = default;
    bool open(const QString& path);
    bool appendLine(const QString& line);
    bool isOpen() const { return file_.isOpen(); }
    bool failed() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }
    QString path() const { return file_.fileName(); }
    void close() { file_.close(); }

private:
    QFile file_;
    QString error_;
};

} // namespace zol
