#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace zol {

// The suite's files (INI, export, import, logs, report specifications) are 8-bit
// Windows-1252 text with CR LF line ends.

// Windows-1252 to Unicode. The five bytes the code page leaves undefined map to the C1
// controls of the same number, as Windows does.
QString decodeWindows1252(const QByteArray& bytes);
// Unicode to Windows-1252; a character the code page cannot hold becomes "?".
QByteArray encodeWindows1252(const QString& text);
// True when every character of text can be written in Windows-1252.
bool fitsWindows1252(const QString& text);

// Decodes a whole file's bytes: a UTF-8 byte-order mark is skipped, and a file that starts
// with one is read as UTF-8; any other file as Windows-1252.
QString decodeTextFile(const QByteArray& bytes);
// Splits text into lines at LF, dropping one CR before each LF. A last line without a line
// end is kept; a final line end does not make an empty last line.
QStringList splitLines(const QString& text);

struct TextFileResult {
    bool ok = false;
    QString error;       // why, for a person
    QStringList lines;   // for reads
};

TextFileResult readTextLines(const QString& path);
// How far an append goes before it returns: to the disk, or (for a diagnostic log that is
// not worth a disk sync a line) to the system's cache.
enum class AppendDurability { Synced, Cached };
// Appends each line followed by CR LF, creating the file when missing. Nothing is written
// when the file cannot be opened; the error says why.
TextFileResult appendTextLines(const QString& path, const QStringList& lines,
                               AppendDurability durability = AppendDurability::Synced);
// Replaces the file with the given lines (each followed by CR LF), through a temporary file
// so a failure leaves the old contents.
TextFileResult writeTextLines(const QString& path, const QStringList& lines);

} // namespace zol
