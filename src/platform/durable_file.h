#pragma once

#include <QByteArray>
#include <QString>

namespace zol {

// Files that must never be left torn or half replaced: the shared settings file, the payroll
// export file, the run log. Every write is checked to the last byte and synced to the disk,
// and a failure says why in the system's words ("No space left on device").

// Replaces the whole content of path. A reader sees the old content or the new one, never a
// mix: the new bytes go to a temporary file in the same folder, which is synced, given the
// old file's owner, group and mode, and renamed over it; then the folder is synced. Where a
// rename could not keep owner and group (a folder we may not write, a file someone else
// owns) the file is rewritten in place instead, after making sure the disk has room for it.
// On failure the old file is unchanged and no temporary file is left. Returns the error text,
// empty on success.
QString replaceFileContents(const QString& path, const QByteArray& bytes);

// A file that a run appends to. Every append is all or nothing: a write that fails part way
// (a full disk) is cut back, so no torn line stays behind.
class AppendOnlyFile {
public:
    AppendOnlyFile() = default;
    ~AppendOnlyFile();
    AppendOnlyFile(const AppendOnlyFile&) = delete;
    AppendOnlyFile& operator=(const AppendOnlyFile&) = delete;

    // Opens for appending, creating the file when missing.
    bool open(const QString& path);
    bool isOpen() const { return fd_ >= 0; }
    void close();
    const QString& path() const { return path_; }

    // The current length; -1 on error.
    qint64 size();
    bool append(const QByteArray& bytes);
    // Cuts the file back to `length` bytes (no longer than it is).
    bool truncateTo(qint64 length);
    // Flushes what was written to the disk (and the folder entry of a file created now).
    bool sync();
    // Whether the last byte is a line feed (true for an empty file).
    bool endsWithLineFeed();
    // The bytes from `offset` to the end.
    QByteArray readFrom(qint64 offset);

    const QString& error() const { return error_; }

private:
    bool fail(const QString& what, int code);

    int fd_ = -1;
    QString path_;
    QString error_;
    bool created_ = false;
};

} // namespace zol
