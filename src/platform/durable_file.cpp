#include "platform/durable_file.h"

#include "platform/fault_points.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// POSIX file calls rather than QFile: QFile buffers writes and can lose the reason of a
// failed one ("Unknown error"), and it offers no fsync of a folder, no fchown and no
// fallocate, which a replace that keeps the owner and a durable rename need.

namespace zol {

namespace {

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// A fault point, then the call; on failure errno holds the reason.
template <typename Call>
auto guarded(const char* point, Call call) -> decltype(call())
{
    if (const int injected = faults::check(point)) {
        errno = injected;
        return -1;
    }
    return call();
}

// Writes all of bytes at the current offset (or at `offset` when not negative).
bool writeAll(int fd, const QByteArray& bytes, qint64 offset = -1)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = guarded("file write", [&] {
            return offset >= 0 ? ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(offset + done))
                               : ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        });
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

bool syncFd(int fd)
{
    return guarded("file fsync", [&] { return ::fsync(fd); }) == 0;
}

bool syncFolder(const QString& folder)
{
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = guarded("folder fsync", [&] { return ::fsync(fd); }) == 0
        // Some file systems cannot sync a folder; the rename itself has then happened.
        || errno == EINVAL || errno == EROFS;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

QString folderOf(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

// Rewrites an existing file in place, for files a rename could not keep as they are. The
// room is claimed first, so a full disk fails before a byte of the old content changes.
QString rewriteInPlace(const QString& path, const QByteArray& bytes, qint64 oldSize)
{
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("Cannot write %1: %2").arg(path, systemReason(errno));
    QString error;
    if (bytes.size() > oldSize) {
        const int code = guarded("file allocate", [&] { return ::posix_fallocate(fd, 0, off_t(bytes.size())); });
        const int reason = code == -1 ? errno : code;
        if (code != 0 && reason != EOPNOTSUPP && reason != EINVAL)
            error = systemReason(reason);
    }
    if (error.isEmpty() && !writeAll(fd, bytes, 0))
        error = systemReason(errno);
    if (error.isEmpty() && guarded("file truncate", [&] { return ::ftruncate(fd, off_t(bytes.size())); }) != 0)
        error = systemReason(errno);
    if (error.isEmpty() && !syncFd(fd))
        error = systemReason(errno);
    ::close(fd);
    return error.isEmpty() ? QString() : QStringLiteral("Cannot write %1: %2").arg(path, error);
}

} // namespace

QString replaceFileContents(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = nativePath(path);
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return QStringLiteral("Cannot write %1: it is not a file").arg(path);

    const QString folder = folderOf(path);
    QByteArray temp = nativePath(folder + QStringLiteral("/.") + QFileInfo(path).fileName() + QStringLiteral(".XXXXXX"));
    const int fd = guarded("temporary file", [&] { return ::mkstemp(temp.data()); });
    if (fd < 0) {
        const int reason = errno;
        // A folder we may not write: the file itself may still be writable.
        if (exists && (reason == EACCES || reason == EPERM || reason == EROFS) && ::access(target.constData(), W_OK) == 0)
            return rewriteInPlace(path, bytes, old.st_size);
        return QStringLiteral("Cannot write %1: %2").arg(path, systemReason(reason));
    }
    const auto abandon = [&](int reason) {
        ::close(fd);
        ::unlink(temp.constData());
        return QStringLiteral("Cannot write %1: %2").arg(path, systemReason(reason));
    };

    if (exists) {
        // The suite's other programs must still be able to write the file: keep who owns it.
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            && guarded("file owner", [&] { return ::fchown(fd, old.st_uid, old.st_gid); }) != 0) {
            ::close(fd);
            ::unlink(temp.constData());
            return rewriteInPlace(path, bytes, old.st_size);
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return abandon(errno);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd, 0666 & ~mask) != 0)
            return abandon(errno);
    }
    if (!writeAll(fd, bytes) || !syncFd(fd))
        return abandon(errno);
    if (::close(fd) != 0) {
        const int reason = errno;
        ::unlink(temp.constData());
        return QStringLiteral("Cannot write %1: %2").arg(path, systemReason(reason));
    }
    if (guarded("file rename", [&] { return ::rename(temp.constData(), target.constData()); }) != 0) {
        const int reason = errno;
        ::unlink(temp.constData());
        return QStringLiteral("Cannot write %1: %2").arg(path, systemReason(reason));
    }
    if (!syncFolder(folder))
        return QStringLiteral("Cannot write %1: %2").arg(path, systemReason(errno));
    return {};
}

// ---- AppendOnlyFile ----

AppendOnlyFile::~AppendOnlyFile()
{
    close();
}

bool AppendOnlyFile::fail(const QString& what, int code)
{
    error_ = QStringLiteral("Cannot %1 %2: %3").arg(what, path_, systemReason(code));
    return false;
}

bool AppendOnlyFile::open(const QString& path)
{
    close();
    path_ = path;
    error_.clear();
    const QByteArray native = nativePath(path);
    created_ = ::access(native.constData(), F_OK) != 0;
    fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0)
        return fail(QStringLiteral("open"), errno);
    return true;
}

void AppendOnlyFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

qint64 AppendOnlyFile::size()
{
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        fail(QStringLiteral("read the size of"), fd_ < 0 ? EBADF : errno);
        return -1;
    }
    return st.st_size;
}

bool AppendOnlyFile::append(const QByteArray& bytes)
{
    if (fd_ < 0)
        return fail(QStringLiteral("write"), EBADF);
    const qint64 before = size();
    if (before < 0)
        return false;
    if (writeAll(fd_, bytes))
        return true;
    const int reason = errno;
    // What went out before the failure is taken back, so the file ends on a whole line.
    if (::ftruncate(fd_, off_t(before)) != 0) {}
    return fail(QStringLiteral("write"), reason);
}

bool AppendOnlyFile::truncateTo(qint64 length)
{
    if (fd_ < 0)
        return fail(QStringLiteral("write"), EBADF);
    if (guarded("file truncate", [&] { return ::ftruncate(fd_, off_t(length)); }) != 0)
        return fail(QStringLiteral("cut back"), errno);
    return true;
}

bool AppendOnlyFile::sync()
{
    if (fd_ < 0)
        return fail(QStringLiteral("write"), EBADF);
    if (!syncFd(fd_))
        return fail(QStringLiteral("write"), errno);
    if (created_) {
        if (!syncFolder(folderOf(path_)))
            return fail(QStringLiteral("write"), errno);
        created_ = false;
    }
    return true;
}

bool AppendOnlyFile::endsWithLineFeed()
{
    const qint64 length = size();
    if (length <= 0)
        return true;
    char last = 0;
    return ::pread(fd_, &last, 1, off_t(length - 1)) == 1 && last == '\n';
}

QByteArray AppendOnlyFile::readFrom(qint64 offset)
{
    const qint64 length = size();
    if (length <= offset || offset < 0)
        return {};
    QByteArray bytes(length - offset, Qt::Uninitialized);
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd_, bytes.data() + done, size_t(bytes.size() - done), off_t(offset + done));
        if (n <= 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

} // namespace zol
