/*
 * Checks readProfileString, writeProfileString, renameProfileSection and renameProfileKey, free
 * functions that read and edit an INI file in the style of the Windows profile string API. Each
 * test starts from a copy of the ini/suite.ini fixture and keeps its original bytes, so a write is
 * judged by comparing the whole file with the original where exactly one substring was replaced. A
 * read returns a ProfileRead with the text in buffer and a length in count; with no section, or no
 * key, it lists section or key names separated by NUL and ended by a second NUL, cut to the buffer
 * size. A write with std::nullopt as value deletes a key, and with both key and value nullopt
 * deletes a section.
 */
#include "config/profile_file.h"
#include "support/fixture_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zol;
using namespace zoltest;

namespace {

// Buffer size in characters; one place is kept for the terminator, so a value reads back as at
// most 254 characters.
constexpr int kBuffer = 255;
// Separator between names in a listing, and its end mark when doubled.
const QChar NUL(0);

struct ProfileFileTest : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("ZOL.INI"));
    QByteArray original;

    void SetUp() override
    {
        ASSERT_TRUE(copyFixture(QStringLiteral("ini/suite.ini"), path));
        original = readBytes(path);
    }

    // Reads with the 255-character buffer and keeps only the text, dropping the count.
    QString value(const QString& section, const QString& key, const QString& fallback = {})
    {
        return readProfileString(section, key, fallback, kBuffer, path).buffer;
    }
    // A nullopt value deletes the key; nullopt for both key and value deletes the section.
    bool write(const QString& section, const std::optional<QString>& key,
               const std::optional<QString>& value)
    {
        return writeProfileString(section, key, value, path);
    }
    // The original file with one piece of it replaced: what a write may change, and no more.
    QByteArray originalWith(const QByteArray& before, const QByteArray& after) const
    {
        // The replaced piece must occur exactly once, so a test cannot pass by matching some other
        // place in the fixture.
        EXPECT_EQ(original.count(before), 1) << before.constData();
        return QByteArray(original).replace(before, after);
    }
};

} // namespace

TEST_F(ProfileFileTest, ReadsLikeTheProfileApi)
{
    struct Case {
        const char* section;
        const char* key;
        const char* fallback;
        QString expected;
    };
    // Section, key, default, expected value; the trailing comments name the rule each row shows.
    const Case cases[] = {
        {"PAYROLL", "payroll format", "", "KC"},                    // any case, quotes removed
        {"  payroll ", " PayRoll Store Description ", "", "PR"},   // names trimmed, single quotes
        {"payroll", "Last Invoice in Export Range", "", "0001234"}, // first duplicate key wins
        {"PAYROLL", "FileDelimiter", "none", "none"},               // first duplicate section wins
        {"payroll", "Note", "", "keep ; not a comment"},           // ";" inside a value is text
        {"Miscellaneous", "STATION", "", "3"},                      // value trimmed
        {"Miscellaneous", "Company", "", QStringLiteral("Caf\u00e9 du Nord")}, // Windows-1252
        {"Miscellaneous", "missing", "def  ", "def"},               // default loses trailing blanks
        {"Nowhere", "x", "d", "d"},
        {"Miscellaneous", "", "d", "d"},                            // an empty key name reads the default
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(QString::fromLatin1(c.section), QString::fromLatin1(c.key), QString::fromLatin1(c.fallback)),
                  c.expected)
            << c.section << " / " << c.key;
}

TEST_F(ProfileFileTest, AbsentAndEmptyAreDistinct)
{
    // An empty QString is a present, empty value: stored as "Blank=" behind PATH=x, read as empty
    // with count 0 and not as the default "X".
    ASSERT_TRUE(write(QStringLiteral("Other"), QStringLiteral("Blank"), QString()));
    const ProfileRead empty = readProfileString(QStringLiteral("Other"), QStringLiteral("Blank"),
                                                QStringLiteral("X"), kBuffer, path);
    EXPECT_EQ(empty.buffer, QString());
    EXPECT_EQ(empty.count, 0);
    EXPECT_TRUE(readBytes(path).contains("PATH=x\r\nBlank=\r\n"));

    // Deleting the key brings back the original bytes exactly.
    ASSERT_TRUE(write(QStringLiteral("Other"), QStringLiteral("Blank"), std::nullopt));
    EXPECT_EQ(value(QStringLiteral("Other"), QStringLiteral("Blank"), QStringLiteral("X")), QStringLiteral("X"));
    EXPECT_EQ(readBytes(path), original);
}

TEST_F(ProfileFileTest, TheBufferHolds254Characters)
{
    // 300 characters are written in full; the 255-character buffer reads back 254 with count 254.
    const QString longValue(300, QLatin1Char('v'));
    ASSERT_TRUE(write(QStringLiteral("Other"), QStringLiteral("Long"), longValue));
    const ProfileRead read = readProfileString(QStringLiteral("Other"), QStringLiteral("Long"), {}, kBuffer, path);
    EXPECT_EQ(read.count, 254);
    EXPECT_EQ(read.buffer, longValue.left(254));
}

TEST_F(ProfileFileTest, ListsSectionsAndKeysNulSeparated)
{
    // Sections in file order, "payroll" and "PAYROLL" both listed as written: 13 + 7 + 5 + 7 = 32
    // characters, 3 separators and 2 closing NULs make 37, and count is 36, the final NUL left
    // out.
    const ProfileRead sections = readProfileString(std::nullopt, std::nullopt, {}, kBuffer, path);
    const QString expected = QStringList{"Miscellaneous", "payroll", "Other", "PAYROLL"}.join(NUL) + NUL + NUL;
    EXPECT_EQ(sections.buffer, expected);
    EXPECT_EQ(sections.count, expected.size() - 1);

    // Comments, blank lines and the second PAYROLL section are not keys of "payroll".
    const ProfileRead keys = readProfileString(QStringLiteral("PAYROLL"), std::nullopt, {}, kBuffer, path);
    // SkipEmptyParts drops the empty pieces made by the closing NULs; both spellings of the
    // repeated key are listed.
    EXPECT_EQ(keys.buffer.split(NUL, Qt::SkipEmptyParts),
              (QStringList{"PayRoll Format", "PayRoll Store Description", "Last Invoice in Export Range",
                           "LAST INVOICE IN EXPORT RANGE", "Note"}));

    // An unknown section lists nothing.
    const ProfileRead none = readProfileString(QStringLiteral("Nowhere"), std::nullopt, {}, kBuffer, path);
    EXPECT_EQ(none.count, 0);
}

TEST_F(ProfileFileTest, AListingLongerThanTheBufferIsCutAtItsEnd)
{
    // 22 names of 10 characters take 242 places with their NULs; the 23rd crosses the end.
    QStringList names;
    // The cut listing fills all 255 places: 242 for the whole names, 11 for "CrossingThe" and two
    // NULs; the count is 253, two less than the buffer.
    for (int i = 0; i < 22; ++i)
        names << QStringLiteral("Section%1").arg(100 + i);
    names << QStringLiteral("CrossingTheLimitNow!") << QStringLiteral("NeverListed");
    QByteArray bytes;
    for (const QString& name : names)
        bytes += "[" + name.toLatin1() + "]\r\n";
    ASSERT_TRUE(writeBytes(path, bytes));

    const ProfileRead read = readProfileString(std::nullopt, std::nullopt, {}, kBuffer, path);
    EXPECT_EQ(read.count, kBuffer - 2);
    EXPECT_EQ(read.buffer, names.mid(0, 22).join(NUL) + NUL + QStringLiteral("CrossingThe") + NUL + NUL);
}

TEST_F(ProfileFileTest, WritingOneKeyRewritesOnlyItsLine)
{
    // A lower-case key name finds the line, which keeps its own spelling and changes only its
    // value.
    ASSERT_TRUE(write(QStringLiteral("PAYROLL"), QStringLiteral("last invoice in export range"),
                      QStringLiteral("0002000")));
    EXPECT_EQ(readBytes(path), originalWith("Last Invoice in Export Range=0001234\r\n",
                                            "Last Invoice in Export Range=0002000\r\n"));

    // The key's own spelling, indentation and blanks around "=" stay.
    ASSERT_TRUE(writeBytes(path, original));
    // "  Station = 3 " becomes "  Station = 4": the indent and " = " stay, the blank after the old
    // value goes.
    ASSERT_TRUE(write(QStringLiteral("miscellaneous"), QStringLiteral("station"), QStringLiteral("4")));
    EXPECT_EQ(readBytes(path), originalWith("  Station = 3 \r\n", "  Station = 4\r\n"));
}

TEST_F(ProfileFileTest, NewKeysAndSectionsGoAtTheEnd)
{
    // Behind the section's last key, ahead of the blank line and the next section's comment.
    ASSERT_TRUE(write(QStringLiteral("payroll"), QStringLiteral("CreateExport"), QStringLiteral("Y")));
    EXPECT_EQ(readBytes(path), originalWith("Note=keep ; not a comment\r\n",
                                            "Note=keep ; not a comment\r\nCreateExport=Y\r\n"));

    ASSERT_TRUE(writeBytes(path, original));
    // A new section is appended at the end of the file with its header and key.
    ASSERT_TRUE(write(QStringLiteral("New Section"), QStringLiteral("Key"), QStringLiteral("v")));
    EXPECT_EQ(readBytes(path), original + "[New Section]\r\nKey=v\r\n");
}

TEST_F(ProfileFileTest, DeletingRemovesOnlyWhatItNames)
{
    // Deleting a key removes its whole line.
    ASSERT_TRUE(write(QStringLiteral("Miscellaneous"), QStringLiteral("Company"), std::nullopt));
    EXPECT_EQ(readBytes(path), originalWith("Company=Caf\xe9 du Nord\r\n", ""));

    // A whole section goes with every line up to the next header; the second PAYROLL stays.
    ASSERT_TRUE(writeBytes(path, original));
    // "Payroll" matches the first section, "payroll", only; its lines up to "[Other]" go, and
    // FileDelimiter now reads "2" from the second PAYROLL section.
    ASSERT_TRUE(write(QStringLiteral("Payroll"), std::nullopt, std::nullopt));
    const qsizetype from = original.indexOf("[payroll]");
    const qsizetype to = original.indexOf("[Other]");
    EXPECT_EQ(readBytes(path), original.left(from) + original.mid(to));
    EXPECT_EQ(value(QStringLiteral("payroll"), QStringLiteral("FileDelimiter")), QStringLiteral("2"));
}

TEST_F(ProfileFileTest, RemovingWhatIsNotThereSucceedsAndTouchesNothing)
{
    // The file is read-only, yet removing an absent key or section succeeds, since nothing has to
    // be written.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_TRUE(write(QStringLiteral("PAYROLL"), QStringLiteral("NoSuchKey"), std::nullopt));
    EXPECT_TRUE(write(QStringLiteral("NoSuchSection"), std::nullopt, std::nullopt));
    // The nameless section is never matched, so this can probe any file.
    EXPECT_TRUE(write(QString(QLatin1String("")), std::nullopt, std::nullopt));
    EXPECT_EQ(readBytes(path), original);
}

TEST_F(ProfileFileTest, AFileIsCreatedOnlyInAnExistingFolder)
{
    // Deleting from a file that does not exist succeeds and creates nothing; writing a value
    // creates it with CRLF line ends.
    const QString fresh = dir.filePath(QStringLiteral("new.ini"));
    EXPECT_TRUE(writeProfileString(QStringLiteral("S"), QStringLiteral("k"), std::nullopt, fresh));
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_TRUE(writeProfileString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"), fresh));
    EXPECT_EQ(readBytes(fresh), QByteArray("[S]\r\nk=v\r\n"));

    // In a missing folder the write fails and the folder is not made.
    const QString lost = dir.filePath(QStringLiteral("missing/ZOL.INI"));
    EXPECT_FALSE(writeProfileString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"), lost));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("missing"))).exists());
}

TEST_F(ProfileFileTest, AReadOnlyFileIsAFailedWriteThatChangesNothing)
{
    // The failed write leaves the bytes and the value as they were, and no other file, hidden ones
    // included, is left in the folder.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_FALSE(write(QStringLiteral("PAYROLL"), QStringLiteral("Note"), QStringLiteral("changed")));
    EXPECT_EQ(readBytes(path), original);
    EXPECT_EQ(value(QStringLiteral("payroll"), QStringLiteral("Note")), QStringLiteral("keep ; not a comment"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ZOL.INI")});
}

// The suite's programs only need the file itself to be writable.
TEST_F(ProfileFileTest, AWritableFileInAFolderThatIsNotWritableIsStillSaved)
{
    // The folder has no write permission; the existing file is still updated in place and no other
    // file appears. Permission is given back before reading.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(write(QStringLiteral("PAYROLL"), QStringLiteral("Note"), QStringLiteral("changed")));
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(value(QStringLiteral("payroll"), QStringLiteral("Note")), QStringLiteral("changed"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ZOL.INI")});

    // A file that does not exist yet cannot be made there.
    QFile::remove(path);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(write(QStringLiteral("PAYROLL"), QStringLiteral("Note"), QStringLiteral("changed")));
    // Write permission comes back so the temporary folder can be removed.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ProfileFileTest, ALineBreakCannotSlipANewLineIntoTheFile)
{
    // A value with CR LF and a key with "=" are both refused, and the file is untouched.
    EXPECT_FALSE(write(QStringLiteral("Other"), QStringLiteral("PATH"), QStringLiteral("y\r\n[PAYROLL]\r\nNote=z")));
    EXPECT_FALSE(write(QStringLiteral("Other"), QStringLiteral("a=b"), QStringLiteral("v")));
    EXPECT_EQ(readBytes(path), original);
}

TEST_F(ProfileFileTest, ALastLineWithoutLineEndGetsOneBeforeAnAddedLine)
{
    // The last line gets a CRLF, the line end this file uses, before y=2 is appended.
    ASSERT_TRUE(writeBytes(path, "[A]\r\nx=1"));
    ASSERT_TRUE(write(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2")));
    EXPECT_EQ(readBytes(path), QByteArray("[A]\r\nx=1\r\ny=2\r\n"));
}

TEST_F(ProfileFileTest, NewLinesFollowTheLineEndsTheFileUses)
{
    // A file with LF line ends keeps LF, even when its last line has none; an empty file gets
    // CRLF.
    const struct { const char* before; const char* after; } cases[] = {
        {"[A]\nx=1\n", "[A]\nx=1\ny=2\n[B]\nz=3\n"},
        {"[A]\nx=1", "[A]\nx=1\ny=2\n[B]\nz=3\n"},
        {"[A]\r\nx=1\r\n", "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n"},
        {"", "[A]\r\ny=2\r\n[B]\r\nz=3\r\n"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeBytes(path, c.before));
        ASSERT_TRUE(write(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2")));
        ASSERT_TRUE(write(QStringLiteral("B"), QStringLiteral("z"), QStringLiteral("3")));
        EXPECT_EQ(readBytes(path), QByteArray(c.after)) << c.before;
    }
}

// A data folder such as ".../sklep-\u0142\u00F3d\u017A" was once stored with "?" and the save
// reported success, so every later job looked in a folder that does not exist.
TEST_F(ProfileFileTest, AValueTheCodePageCannotHoldIsRefusedAndChangesNothing)
{
    // A value the file's code page cannot encode is refused and nothing changes; one it can encode
    // is written with "é" as a single byte.
    EXPECT_FALSE(write(QStringLiteral("MISCELLANEOUS"), QStringLiteral("Datapath"),
                       QStringLiteral("/srv/sklep-\u0142\u00F3d\u017A")));
    EXPECT_EQ(readBytes(path), original);
    EXPECT_TRUE(write(QStringLiteral("MISCELLANEOUS"), QStringLiteral("Datapath"), QStringLiteral("/srv/caf\u00E9")));
    EXPECT_TRUE(readBytes(path).contains("/srv/caf\xE9"));
}

TEST_F(ProfileFileTest, AUtf8FileWithByteOrderMarkKeepsItsEncoding)
{
    // A UTF-8 file with a byte order mark is read as UTF-8 and rewritten with the mark and UTF-8
    // bytes.
    ASSERT_TRUE(writeBytes(path, "\xEF\xBB\xBF[A]\r\nname=Caf\xC3\xA9\r\n"));
    EXPECT_EQ(value(QStringLiteral("A"), QStringLiteral("name")), QStringLiteral("Caf\u00e9"));
    ASSERT_TRUE(write(QStringLiteral("A"), QStringLiteral("name"), QStringLiteral("Cr\u00e8me")));
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBF[A]\r\nname=Cr\xC3\xA8me\r\n"));
}

TEST_F(ProfileFileTest, RenamesKeepFullValuesAndWriteOnce)
{
    const QString longValue(300, QLatin1Char('v'));
    // A 300-character value, beyond what one read returns, survives the section rename whole; the
    // renamed section moves to the end of the file with its keys.
    ASSERT_TRUE(write(QStringLiteral("Other"), QStringLiteral("Long"), longValue));
    ASSERT_TRUE(renameProfileSection(path, QStringLiteral("other"), QStringLiteral("Moved")));
    EXPECT_FALSE(readBytes(path).contains("[Other]"));
    EXPECT_TRUE(readBytes(path).endsWith("[Moved]\r\nPATH=x\r\nLong=" + longValue.toLatin1() + "\r\n"));

    ASSERT_TRUE(renameProfileKey(path, QStringLiteral("moved"), QStringLiteral("long"), QStringLiteral("Longer")));
    EXPECT_TRUE(readBytes(path).endsWith("[Moved]\r\nPATH=x\r\nLonger=" + longValue.toLatin1() + "\r\n"));

    // Stored quotes survive a rename, so the value reads back the same.
    ASSERT_TRUE(renameProfileKey(path, QStringLiteral("payroll"), QStringLiteral("PayRoll Format"),
                                 QStringLiteral("Format")));
    EXPECT_TRUE(readBytes(path).contains("Note=keep ; not a comment\r\nFormat=\"KC\"\r\n"));
}
