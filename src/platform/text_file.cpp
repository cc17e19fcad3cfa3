/*
 * Converts between bytes and text for the suite's files and reads and writes them as CR LF lines.
 * Decoding is byte for byte Windows-1252 unless a UTF-8 byte-order mark leads the file. Encoding
 * always produces Windows-1252, with "?" for any character it cannot hold. Reads take the whole
 * file at once; appends go through AppendOnlyFile and whole rewrites through replaceFileContents.
 */
#include "platform/text_file.h"

#include "platform/durable_file.h"

#include <QFile>
#include <QStringDecoder>

#include <array>

namespace zol {

namespace {

// Bytes 0x80 to 0x9F of Windows-1252. Qt's converters offer only Latin-1, which differs
// exactly here, so this table is written out by hand.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<char> toWindows1252(char16_t c)
{
    // ASCII and 0xA0 to 0xFF keep their value as the byte. Any other character is looked up in the
    // table, and a match at index i becomes byte 0x80 + i.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);

} // namespace

QString decodeWindows1252(const QByteArray& bytes)
{
    // One byte always gives one UTF-16 unit, so the string is sized to the byte count and filled
    // in place.
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return text;
}

QByteArray encodeWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text)
        bytes.append(toWindows1252(c.unicode()).value_or('?'));
    return bytes;
}

bool fitsWindows1252(const QString& text)
{
    for (QChar c : text)
        if (!toWindows1252(c.unicode()))
            return false;
    return true;
}

QString decodeTextFile(const QByteArray& bytes)
{
    // The mark is dropped before decoding so that it never shows up as the first character of the
    // first line.
    if (bytes.startsWith(kUtf8Bom))
        return QString::fromUtf8(bytes.mid(kUtf8Bom.size()));
    return decodeWindows1252(bytes);
}

QStringList splitLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // split leaves an empty last element after a final LF. Dropping it makes "a\r\nb\r\n" give
    // just the two lines "a" and "b".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

TextFileResult readTextLines(const QString& path)
{
    TextFileResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    // readAll does not report a failure itself, so the file's error state is checked afterwards.
    if (file.error() != QFile::NoError) {
        result.error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    result.lines = splitLines(decodeTextFile(bytes));
    result.ok = true;
    return result;
}

namespace {

QByteArray joinCrLf(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += encodeWindows1252(line) + "\r\n";
    return bytes;
}

} // namespace

TextFileResult appendTextLines(const QString& path, const QStringList& lines, AppendDurability durability)
{
    TextFileResult result;
    AppendOnlyFile file;
    // The steps short-circuit: a failed open skips the write, and sync runs only after a
    // successful append and only in Synced mode.
    if (!file.open(path) || !file.append(joinCrLf(lines))
        || (durability == AppendDurability::Synced && !file.sync())) {
        result.error = file.error();
        return result;
    }
    result.ok = true;
    return result;
}

TextFileResult writeTextLines(const QString& path, const QStringList& lines)
{
    TextFileResult result;
    result.error = replaceFileContents(path, joinCrLf(lines));
    result.ok = result.error.isEmpty();
    return result;
}

} // namespace zol
