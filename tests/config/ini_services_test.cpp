/*
 * Checks clsINI_Services, which is bound to one INI file by name and then reads, lists, searches,
 * writes, deletes and renames its sections and keys. Each test writes the file's bytes, binds with
 * File_Name then FileOpen, and compares either the returned lists or the file's exact bytes
 * afterwards. In a bound file, a listing that finds nothing returns one empty element rather than
 * an empty list, and a listing is cut at 252 characters. Errors are sent to the injected
 * ScriptedDialogs, which records each message so tests can count and read them.
 */
#include "config/ini_services.h"
#include "platform/scripted_dialogs.h"
#include "support/fixture_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zol;
using namespace zoltest;

namespace {

struct IniServicesTest : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("ZOL.INI"));
    ScriptedDialogs dialogs;
    // Declared after dialogs, so members are built in that order and the reference it takes is to
    // a constructed object.
    clsINI_Services ini{dialogs};

    // ASSERT in this void helper only leaves the helper; the calling test goes on after a failed
    // write or bind.
    void bind(const QByteArray& bytes)
    {
        ASSERT_TRUE(writeBytes(path, bytes));
        ini.File_Name(path);
        ASSERT_TRUE(ini.FileOpen());
    }
};

// The shapes a listing returns when nothing is found: one empty string, or one pair of empty
// strings.
const QStringList kNothing{QString()};
const QList<IniPair> kNoRow{IniPair()};

} // namespace

TEST_F(IniServicesTest, BindingIntoAMissingFolderFailsQuietly)
{
    // The folder "missing" is never created.
    const QString lost = dir.filePath(QStringLiteral("missing/ZOL.INI"));
    ini.File_Name(lost);
    // Binding into a missing folder fails and shows no dialog; File() stays empty and a later
    // write neither succeeds nor creates the folder.
    EXPECT_FALSE(ini.FileOpen());
    EXPECT_TRUE(ini.File().isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(ini.WriteData(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("missing"))).exists());

    // Every operation but getvalue gives its empty result; getvalue reads the default.
    EXPECT_TRUE(ini.GetAllSections().isEmpty());
    EXPECT_TRUE(ini.GetAllKeysValuesInSection(QStringLiteral("S")).isEmpty());
    EXPECT_TRUE(ini.FindKeyInFile(QStringLiteral("k")).isEmpty());
    EXPECT_TRUE(ini.FindValueInFile(QStringLiteral("v")).isEmpty());
    EXPECT_FALSE(ini.RenameSection(QStringLiteral("S"), QStringLiteral("T")));
    EXPECT_EQ(ini.getvalue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("X")), QStringLiteral("X"));
}

TEST_F(IniServicesTest, BindingNeitherCreatesNorChangesTheFile)
{
    // An absent file in an existing folder binds, and binding does not create it.
    ini.File_Name(path);
    EXPECT_TRUE(ini.FileOpen());
    EXPECT_EQ(ini.File(), path);
    EXPECT_FALSE(QFile::exists(path));

    // A read-only file binds (so it can be read); only writing to it fails.
    const QByteArray bytes("[S]\r\nk=v\r\n");
    ASSERT_TRUE(writeBytes(path, bytes));
    // Read permission only; lookups ignore case ("s"/"K" find "S"/"k"), and the failed write
    // leaves the bytes as they were.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    ini.File_Name(path);
    EXPECT_TRUE(ini.FileOpen());
    EXPECT_EQ(ini.getvalue(QStringLiteral("s"), QStringLiteral("K")), QStringLiteral("v"));
    EXPECT_FALSE(ini.WriteData(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("w")));
    EXPECT_EQ(readBytes(path), bytes);
}

TEST_F(IniServicesTest, GetValueDefaultsEmptiesAndCutsAt254)
{
    // A key with nothing after "=" reads as empty, not as the default; a 300-character value comes
    // back as its first 254.
    bind("[S]\r\nempty=\r\nlong=" + QByteArray(300, 'v') + "\r\n");
    EXPECT_EQ(ini.getvalue(QStringLiteral("S"), QStringLiteral("missing"), QStringLiteral("X")), QStringLiteral("X"));
    EXPECT_EQ(ini.getvalue(QStringLiteral("S"), QStringLiteral("empty"), QStringLiteral("X")), QString());
    EXPECT_EQ(ini.getvalue(QStringLiteral("S"), QStringLiteral("long")), QString(254, QLatin1Char('v')));
}

TEST_F(IniServicesTest, ListingsEndWithoutAnEmptyElementAndNothingIsOneEmptyElement)
{
    // A file holding only a comment lists one empty section name.
    bind("; no sections yet\r\n");
    EXPECT_EQ(ini.GetAllSections(), kNothing);

    bind("[A]\r\nx=1\r\ny=2\r\n[B]\r\n");
    EXPECT_EQ(ini.GetAllSections(), (QStringList{"A", "B"}));
    // Section names match in any case; section B, which has no keys, gives one empty key and one
    // empty pair.
    EXPECT_EQ(ini.GetAllKeysInSection(QStringLiteral("a")), (QStringList{"x", "y"}));
    EXPECT_EQ(ini.GetAllKeysValuesInSection(QStringLiteral("A")),
              (QList<IniPair>{{"x", "1"}, {"y", "2"}}));
    EXPECT_EQ(ini.GetAllKeysInSection(QStringLiteral("B")), kNothing);
    EXPECT_EQ(ini.GetAllKeysValuesInSection(QStringLiteral("B")), kNoRow);
}

TEST_F(IniServicesTest, AListingUsesOnlyTheFirst252CharactersOfTheBuffer)
{
    QStringList names;
    QByteArray bytes;
    // Names Section100 to Section121 are 10 characters each, taking 11 places with their
    // separator: 22 × 11 = 242 of the 252 used, so only 10 characters of the next name,
    // "CrossingTh", fit and NeverListed is dropped.
    for (int i = 0; i < 22; ++i)
        names << QStringLiteral("Section%1").arg(100 + i);
    for (const QString& name : names + QStringList{"CrossingTheLimitNow!", "NeverListed"})
        bytes += "[" + name.toLatin1() + "]\r\n";
    bind(bytes);
    EXPECT_EQ(ini.GetAllSections(), names + QStringList{"CrossingTh"});
}

TEST_F(IniServicesTest, SearchesIgnoreLetterCase)
{
    // Empty has no keys; Misc and Other hold the same key and value spelled in different case.
    bind("[Empty]\r\n[Misc]\r\nPATH=C:\\VD\r\nName=Store\r\n[Other]\r\npath=c:\\vd\r\n");
    EXPECT_TRUE(ini.FindKeyInSection(QStringLiteral("misc"), QStringLiteral("path")));
    EXPECT_FALSE(ini.FindKeyInSection(QStringLiteral("Misc"), QStringLiteral("Station")));
    // An empty section lists as one empty name, so an empty key name is found there.
    EXPECT_TRUE(ini.FindKeyInSection(QStringLiteral("Empty"), QString()));

    // Sections holding the key come back in file order.
    EXPECT_EQ(ini.FindKeyInFile(QStringLiteral("Path")), (QStringList{"Misc", "Other"}));
    EXPECT_EQ(ini.FindKeyInFile(QStringLiteral("Nowhere")), kNothing);

    // The value matches in any case, and the key is returned as spelled in the file.
    EXPECT_EQ(ini.FindValueInSection(QStringLiteral("Misc"), QStringLiteral("c:\\vd")), QStringList{"PATH"});
    EXPECT_EQ(ini.FindValueInSection(QStringLiteral("Misc"), QStringLiteral("none")), kNothing);
    // Each row is a section and a key, in file order.
    EXPECT_EQ(ini.FindValueInFile(QStringLiteral("C:\\VD")),
              (QList<IniPair>{{"Misc", "PATH"}, {"Other", "path"}}));
    EXPECT_EQ(ini.FindValueInFile(QStringLiteral("none")), kNoRow);
}

TEST_F(IniServicesTest, WriteAndDeleteData)
{
    // "s"/"A" match the existing S/a, whose value is replaced while the key keeps its spelling;
    // deleting an absent key still returns true, and a delete with no key removes all of section
    // T.
    bind("[S]\r\na=1\r\nb=2\r\n[T]\r\nc=3\r\n");
    EXPECT_TRUE(ini.WriteData(QStringLiteral("s"), QStringLiteral("A"), QStringLiteral("10")));
    EXPECT_TRUE(ini.DeleteData(QStringLiteral("S"), QStringLiteral("b")));
    EXPECT_TRUE(ini.DeleteData(QStringLiteral("S"), QStringLiteral("never there")));
    EXPECT_TRUE(ini.DeleteData(QStringLiteral("T")));
    EXPECT_EQ(readBytes(path), QByteArray("[S]\r\na=10\r\n"));
}

TEST_F(IniServicesTest, RenameSectionOfAnEmptySectionLeavesOnlyItsHeader)
{
    // The empty section's header leaves its place and the new name is appended at the end of the
    // file.
    bind("[Old]\r\n[Keep]\r\nk=v\r\n");
    EXPECT_TRUE(ini.RenameSection(QStringLiteral("old"), QStringLiteral("New")));
    EXPECT_EQ(readBytes(path), QByteArray("[Keep]\r\nk=v\r\n[New]\r\n"));
}

TEST_F(IniServicesTest, RenameSectionMergesIntoAnExistingSection)
{
    // Old's keys are written into the existing New: b is replaced in place, keeping its quotes, a
    // is appended, and the section keeps the spelling already in the file.
    bind("[Old]\r\na=1\r\nb=\"two\"\r\n[New]\r\nb=old\r\nc=3\r\n");
    EXPECT_TRUE(ini.RenameSection(QStringLiteral("Old"), QStringLiteral("new")));
    EXPECT_EQ(readBytes(path), QByteArray("[New]\r\nb=\"two\"\r\nc=3\r\na=1\r\n"));
    EXPECT_EQ(ini.getvalue(QStringLiteral("New"), QStringLiteral("b")), QStringLiteral("two"));
}

TEST_F(IniServicesTest, AFailedRenameLeavesTheFileAsItWas)
{
    const QByteArray bytes("[Old]\r\na=1\r\n");
    bind(bytes);
    // Owner-only read permission, so both renames fail and the bytes stay.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_FALSE(ini.RenameSection(QStringLiteral("Old"), QStringLiteral("New")));
    EXPECT_FALSE(ini.RenameKey(QStringLiteral("Old"), QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_EQ(readBytes(path), bytes);
}

TEST_F(IniServicesTest, RenameKeyKeepsTheValueUnderTheNewName)
{
    // The renamed key is written anew behind the section's other keys, spelled as given.
    bind("[S]\r\nold=value\r\nother=1\r\n");
    EXPECT_TRUE(ini.RenameKey(QStringLiteral("s"), QStringLiteral("OLD"), QStringLiteral("new")));
    EXPECT_EQ(readBytes(path), QByteArray("[S]\r\nother=1\r\nnew=value\r\n"));
}

TEST_F(IniServicesTest, AFileThatCannotBeReadShowsTheClassError)
{
    bind("[S]\r\nk=v\r\n");
    // The bound file is replaced by a folder of the same name behind the binding's back.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    // The failed read returns an empty string, not the default "X", and shows one critical message
    // whose last paragraph names the operation.
    EXPECT_EQ(ini.getvalue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("X")), QString());
    ASSERT_EQ(dialogs.shown().size(), 1);
    const auto& shown = dialogs.shown().first();
    EXPECT_EQ(shown.title, QStringLiteral("INI Class"));
    EXPECT_EQ(shown.icon, MessageIcon::Critical);
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Error Number: 75\r\nCannot read ")));
    EXPECT_TRUE(shown.text.endsWith(QStringLiteral("\r\n\r\nGet Value Class ini")));

    dialogs.clear();
    // GetAllSections ends its message with a source text of its own.
    EXPECT_TRUE(ini.GetAllSections().isEmpty());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.lastText().endsWith(QStringLiteral("\r\n\r\nGetAllSections Class INI ")));
}

// iniErrorText is static; the blank line and source paragraph are added only when a source is
// given.
TEST(IniErrorText, SourceParagraphOnlyWhenGiven)
{
    EXPECT_EQ(clsINI_Services::iniErrorText(52, QStringLiteral("Bad file name or number"), {}),
              QStringLiteral("Error Number: 52\r\nBad file name or number"));
    EXPECT_EQ(clsINI_Services::iniErrorText(52, QStringLiteral("Bad"), QStringLiteral("Find Value in Section")),
              QStringLiteral("Error Number: 52\r\nBad\r\n\r\nFind Value in Section"));
}
