/*
 * Lets only one payroll job run at a time per store, by taking an exclusive flock on a file in the
 * data folder and, when connected, a server session lock. acquire opens the file and retries flock
 * every 100 ms until waitSeconds run out. It then writes a holder note and takes the server lock
 * within what is left of the wait. The returned object owns both locks, and its destructor
 * releases the server lock before closing the file.
 */
#include "payroll/job_lock.h"

#include "db/database.h"
#include "platform/paths.h"
#include "platform/user_settings.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zol {

namespace {

// The same name is used for taking and for releasing the server lock.
const QString kServerLockName = QStringLiteral("zolpayroll");

QString reason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

int openLockFile(const QString& dataFolder, QString& path, QString& error)
{
    path = joinPath(dataFolder, QStringLiteral("PayRoll.lck"));
    // O_CLOEXEC keeps child processes from inheriting the descriptor, and with it the flock.
    int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0)
        return fd;
    // The first errno is saved so the error names the .lck file's failure, not the fallback's.
    const int first = errno;
    // A data folder we may not write: the run log, which the job writes anyway, serves.
    path = joinPath(dataFolder, QStringLiteral("PayRoll.log"));
    fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        error = QStringLiteral("The payroll job lock %1 cannot be opened: %2")
                    .arg(joinPath(dataFolder, QStringLiteral("PayRoll.lck")), reason(first));
    return fd;
}

// Who holds the lock, as the holder wrote it into the lock file.
QString holderOf(int fd)
{
    char text[256] = {};
    // Reads at most 255 bytes from the start into a zeroed buffer.
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    return n > 0 ? QString::fromUtf8(text, n).trimmed() : QString();
}

} // namespace

int jobLockWaitSeconds(const UserSettings& settings)
{
    bool ok = false;
    const int seconds = settings.get(suiteApplication(), QStringLiteral("PAYROLL"), QStringLiteral("LockWaitSeconds"), QStringLiteral("60"))
                            .trimmed()
                            .toInt(&ok);
    // A value that is not a number, or is negative, falls back to 60. "0" means a single try with
    // no wait.
    return ok && seconds >= 0 ? seconds : 60;
}

PayrollJobLock::~PayrollJobLock()
{
    // The server lock is released only if acquire recorded it and the connection is still up.
    if (db_ && db_->Connected()) {
        QSqlDatabase connection = db_->connection();
        db_->dialect().releaseSessionLock(connection, kServerLockName);
    }
    if (fd_ >= 0)
        ::close(fd_);   // lets go of the flock
}

std::unique_ptr<PayrollJobLock> PayrollJobLock::acquire(const QString& dataFolder, Database& db, int waitSeconds,
                                                        QString& error)
{
    // The constructor is private, so new is used here instead of make_unique.
    std::unique_ptr<PayrollJobLock> lock(new PayrollJobLock);
    QString path;
    lock->fd_ = openLockFile(dataFolder, path, error);
    if (lock->fd_ < 0)
        return nullptr;

    QElapsedTimer waited;
    waited.start();
    const qint64 waitMs = qint64(waitSeconds) * 1000;
    // LOCK_NB makes this a polling loop; EINTR is simply retried.
    while (::flock(lock->fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error = QStringLiteral("The payroll job lock %1 cannot be taken: %2").arg(path, reason(errno));
            return nullptr;
        }
        if (waited.elapsed() >= waitMs) {
            // The holder note is read only from the .lck file, since the .log fallback holds log
            // text.
            const QString holder = path.endsWith(QLatin1String(".lck")) ? holderOf(lock->fd_) : QString();
            error = QStringLiteral("Another payroll export or import is running for this store%1; waited %2 s for it "
                                   "to end. Nothing was changed: run this job again later.")
                        .arg(holder.isEmpty() ? QString() : QStringLiteral(" (") + holder + QLatin1Char(')'))
                        .arg(waitSeconds);
            return nullptr;
        }
        QThread::msleep(100);
    }
    if (path.endsWith(QLatin1String(".lck"))) {
        const QByteArray holder = QStringLiteral("process %1 on %2, since %3\n")
                                      .arg(::getpid())
                                      .arg(QSysInfo::machineHostName(),
                                           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                      .toUtf8();
        // Only a note for the next job's message: a failure here changes nothing.
        if (::ftruncate(lock->fd_, 0) == 0 && ::pwrite(lock->fd_, holder.constData(), size_t(holder.size()), 0) < 0) {}
    }

    if (db.Connected()) {
        QSqlDatabase connection = db.connection();
        // The server gets whatever remains of the total wait, never negative. For example, a 60 s
        // wait with 12.3 s already spent leaves 47700 ms.
        const qint64 left = std::max<qint64>(0, waitMs - waited.elapsed());
        QString serverError;
        if (!db.dialect().takeSessionLock(connection, kServerLockName, int(left), &serverError)) {
            error = QStringLiteral("Another payroll export or import is running for this store (%1). Nothing was "
                                   "changed: run this job again later.")
                        .arg(serverError);
            return nullptr;
        }
        // db_ is set only after the server lock succeeds. On failure, returning null destroys the
        // lock, whose destructor closes the file and so lets go of the flock.
        lock->db_ = &db;
    }
    return lock;
}

} // namespace zol
