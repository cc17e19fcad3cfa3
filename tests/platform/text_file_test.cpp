/*
 * Checks the text-file helpers: single-byte Windows-1252 text in both directions, appending lines
 * with CRLF endings, and reading lines that end in CRLF or LF with or without a leading UTF-8
 * mark. Files are written and read as raw bytes through the two local helpers, so each test sees
 * exactly the bytes on disk.
 */
#include "platform/text_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zol;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array instead of failing here.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(Windows1252, RoundTripsTheWholeCodePage)
{
    QByteArray all;
    // All 256 byte values must survive decoding and encoding again, so every slot of the code page
    // maps to its own character.
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(encodeWindows1252(decodeWindows1252(all)), all);
    EXPECT_EQ(decodeWindows1252(QByteArray("\x80\x93\xE9", 3)), QStringLiteral("\u20AC\u201C\u00E9"));
    // A character outside the code page is written as '?', and fitsWindows1252 reports such text
    // before it is encoded.
    EXPECT_EQ(encodeWindows1252(QStringLiteral("a\u4E2Dz")), QByteArray("a?z"));
    EXPECT_FALSE(fitsWindows1252(QStringLiteral("\u4E2D")));
    EXPECT_TRUE(fitsWindows1252(QStringLiteral("Caf\u00E9 \u20AC")));
}

TEST(TextFile, AppendsCrLfLinesInWindows1252)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    // The empty second line still gets its own CRLF. The second call appends after the first
    // instead of replacing the file.
    ASSERT_TRUE(appendTextLines(path, {QStringLiteral("Caf\u00E9"), QString()}).ok);
    ASSERT_TRUE(appendTextLines(path, {QStringLiteral("x")}).ok);
    EXPECT_EQ(readBytes(path), QByteArray("Caf\xE9\r\n\r\nx\r\n"));
}

TEST(TextFile, ReadsCrLfOrLfAndSkipsAUtf8Mark)
{
    QTemporaryDir dir;
    // Without the mark, bytes are read as Windows-1252, so byte E9 gives é. With the mark, the
    // text is read as UTF-8. A final line ending closes the last line without adding an empty one,
    // a second ending adds one empty line, and an empty file gives no lines.
    struct Case {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"\xEF\xBB\xBF" "1001,x\r\n", {"1001,x"}},
        {"\xEF\xBB\xBF" "Jos\xC3\xA9\n", {QStringLiteral("Jos\u00E9")}},
        {"Jos\xE9\n\n", {QStringLiteral("Jos\u00E9"), QString()}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // Every case reuses the same path, and each write replaces the bytes of the case before.
        const QString path = dir.filePath(QStringLiteral("in.txt"));
        writeBytes(path, c.bytes);
        const TextFileResult read = readTextLines(path);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.lines, c.lines) << c.bytes.toStdString();
    }
}

TEST(TextFile, ReportsAFolderThatCannotBeWritten)
{
    // A path under a folder that does not exist fails for both append and read, and the append
    // result carries a non-empty error text.
    const TextFileResult result = appendTextLines(QStringLiteral("/nonexistent-folder/x.txt"), {QStringLiteral("a")});
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_FALSE(readTextLines(QStringLiteral("/nonexistent-folder/x.txt")).ok);
}
