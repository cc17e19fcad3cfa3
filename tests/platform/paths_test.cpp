/*
 * Checks how the program folder is judged. isSystemProgramFolder accepts the system binary folders
 * even with a trailing slash or a path that resolves through "..", but not look-alikes such as
 * /usr or /var/lib/usr/bin. writableProgramFolder keeps a folder it can write and never returns a
 * system folder.
 */
#include "platform/paths.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zol;

#ifndef Q_OS_WIN
TEST(ProgramFolder, TheSystemsProgramFoldersAreNeverWrittenEvenByRoot)
{
    const struct {
        const char* folder;
        bool system;
    } cases[] = {
        {"/usr/bin", true},         {"/usr/local/bin", true}, {"/bin", true},
        {"/usr/bin/", true},        {"/sbin", true},          {"/usr/lib/zol/../../bin", true},
        {"/opt/zol", false},        {"/home/clerk/zol", false}, {"/usr", false},
        {"/var/lib/usr/bin", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSystemProgramFolder(QString::fromLatin1(c.folder)), c.system) << c.folder;

    // Whether or not this process may write there, the program's files go elsewhere.
    EXPECT_NE(writableProgramFolder(QStringLiteral("/usr/bin")), QStringLiteral("/usr/bin"));
}
#endif

TEST(ProgramFolder, AWritableFolderOfItsOwnIsUsed)
{
    // A fresh temporary folder is writable by this process, so it must come back unchanged.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(writableProgramFolder(folder.path()), folder.path());
}
