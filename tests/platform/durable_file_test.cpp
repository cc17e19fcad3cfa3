#include "platform/durable_file.h"
#include "platform/fault_points.h"
#include "platform/user_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zol;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A disk that fills up at the n-th write on.
int failingWrite = 0;
int writesSeen = 0;
int diskFullFrom(const char* point)
{
    if (std::strcmp(point, "file write") != 0)
        return 0;
    return ++writesSeen >= failingWrite ? ENOSPC : 0;
}

struct DurableFileTest : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("ZOL.INI"));
    void TearDown() override { faults::installHook(nullptr); }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

// A failed write of ZOL.INI once renamed an empty temporary file over it: every other
// program's section and the marker were gone, and the next run deducted everything again.
TEST_F(DurableFileTest, AFullDiskLeavesTheOldFileByteForByteAndNoTemporaryFile)
{
    ASSERT_TRUE(writeAll(path, "[MISCELLANEOUS]\r\nDatapath=/srv/zol\r\n[PAYROLL]\r\nLast Invoice in Export Range=0000120\r\n"));
    const QByteArray before = readAll(path);
    failingWrite = 1;
    writesSeen = 0;
    faults::installHook(diskFullFrom);
    const QString error = replaceFileContents(path, "[PAYROLL]\r\nLast Invoice in Export Range=0000180\r\n");
    EXPECT_TRUE(error.contains(QStringLiteral("No space left on device"))) << error.toStdString();
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("ZOL.INI")});
}

TEST_F(DurableFileTest, AReplacementKeepsOwnerGroupAndMode)
{
    ASSERT_TRUE(writeAll(path, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    // Only an administrator can hand a file to someone else; others keep their own.
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? 65534 : ::geteuid();
    const gid_t group = root ? 65534 : ::getegid();
    if (root)
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, group), 0);
    EXPECT_TRUE(replaceFileContents(path, "new").isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readAll(path), QByteArray("new"));
}

// A disk that fills up in the middle of an append once left half a line, which the next
// run's first line was glued to.
TEST_F(DurableFileTest, AnAppendCutShortByAFullDiskIsTakenBackWhole)
{
    const QString exportFile = dir.filePath(QStringLiteral("Deductions.csv"));
    ASSERT_TRUE(writeAll(exportFile, "555001,12/01/2026 09:30,10.00\r\n"));
    AppendOnlyFile file;
    ASSERT_TRUE(file.open(exportFile));

    // A real short write: the file may grow by only a few bytes of the two lines.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 40;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool appended = file.append("555002,12/01/2026 09:30,12.34\r\n555003,12/02/2026 10:15,-20.00\r\n");
    ::setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(appended);
    EXPECT_FALSE(file.error().isEmpty());
    EXPECT_EQ(readAll(exportFile), QByteArray("555001,12/01/2026 09:30,10.00\r\n"));
    EXPECT_TRUE(file.append("555002,12/01/2026 09:30,12.34\r\n"));
    EXPECT_EQ(readAll(exportFile), QByteArray("555001,12/01/2026 09:30,10.00\r\n555002,12/01/2026 09:30,12.34\r\n"));
}

TEST_F(DurableFileTest, AFailedAppendSaysWhyInTheSystemsWords)
{
    AppendOnlyFile file;
    ASSERT_TRUE(file.open(dir.filePath(QStringLiteral("PayRoll.log"))));
    failingWrite = 1;
    writesSeen = 0;
    faults::installHook(diskFullFrom);
    EXPECT_FALSE(file.append("1001\r\n"));
    EXPECT_TRUE(file.error().contains(QStringLiteral("No space left on device"))) << file.error().toStdString();
}

// The database password was written into a file others could read, and only then made
// private.
TEST_F(DurableFileTest, TheSettingsFileIsPrivateBeforeTheSecretIsWritten)
{
    UserSettings store(dir.filePath(QStringLiteral("config")));
    ::umask(022);
    ASSERT_TRUE(store.restrictToOwner(suiteApplication()));
    const QByteArray file = QFile::encodeName(store.location(suiteApplication()));
    struct stat st {};
    ASSERT_EQ(::stat(file.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(store.save(suiteApplication(), QStringLiteral("DATABASE"), QStringLiteral("Password"), QStringLiteral("s3cret")));
    ASSERT_EQ(::stat(file.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(store.get(suiteApplication(), QStringLiteral("DATABASE"), QStringLiteral("Password")), QStringLiteral("s3cret"));
}

namespace {

// The answer a folder we may not write gives (EACCES on the temporary file), or a file
// someone else owns (EPERM on handing the copy to its owner): as an ordinary user sees them.
const char* refusedPoint = "";
int refusedCode = 0;
int refuse(const char* point)
{
    if (std::strcmp(point, refusedPoint) == 0)
        return refusedCode;
    if (std::strcmp(point, "file allocate") == 0 && failingWrite > 0)
        return ENOSPC;
    return 0;
}

} // namespace

// Where a rename could not keep the file as it was (no room for a new file in the folder,
// another owner), the file is rewritten in place: same inode, owner and mode, every byte
// new, and a full disk changes nothing.
TEST_F(DurableFileTest, AFileThatCannotBeReplacedIsRewrittenInPlace)
{
    const struct {
        const char* point;
        int code;
    } refusals[] = {{"temporary file", EACCES}, {"file owner", EPERM}};
    for (const auto& refusal : refusals) {
        // Only an administrator can make a file someone else's for the test.
        if (refusal.code == EPERM && ::geteuid() != 0)
            continue;
        ASSERT_TRUE(writeAll(path, "[PAYROLL]\r\nLast Invoice in Export Range=0000120\r\n"));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        if (::geteuid() == 0)
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
        refusedPoint = refusal.point;
        refusedCode = refusal.code;
        failingWrite = 0;
        faults::installHook(refuse);

        // Longer than before: the room is claimed first; a full disk leaves the old bytes.
        failingWrite = 1;
        const QString full = replaceFileContents(path, "[PAYROLL]\r\nLast Invoice in Export Range=0000180\r\n[POS]\r\nX=1\r\n");
        EXPECT_TRUE(full.contains(QStringLiteral("No space left on device"))) << refusal.point << full.toStdString();
        EXPECT_EQ(readAll(path), QByteArray("[PAYROLL]\r\nLast Invoice in Export Range=0000120\r\n")) << refusal.point;

        failingWrite = 0;
        EXPECT_TRUE(replaceFileContents(path, "[PAYROLL]\r\nLast=1\r\n").isEmpty()) << refusal.point;
        faults::installHook(nullptr);
        EXPECT_EQ(readAll(path), QByteArray("[PAYROLL]\r\nLast=1\r\n")) << refusal.point;
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << refusal.point;
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode & 07777, 0640u);
        EXPECT_EQ(entries(), QStringList{QStringLiteral("ZOL.INI")}) << refusal.point;
    }
}
