#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// Our own profile (INI) file functions, in place of the Windows profile API the suite's
// programs use on the shared settings file. They keep the behaviour those programs rely on:
// names match without regard to letter case and are trimmed; values are trimmed and lose one
// pair of matching quotes; only whole lines starting with ";" are comments; the first of
// duplicate sections or keys wins; reads go through a fixed-size buffer. A write changes only
// the lines it must: every other byte of the file (comments, order, blank lines, letter case,
// line ends) stays as it was, and the file is replaced through a temporary file so a failed
// write never leaves it half written.
namespace zol {

enum class ProfileChange { Unchanged, Changed, Rejected };

// One settings file held line by line, with the bytes of every line kept as read.
class ProfileDocument {
public:
    static ProfileDocument fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;

    // The value text of the first key of that name in the first section of that name,
    // trimmed, quotes kept; nullopt when the section or key is missing or the line has no "=".
    std::optional<QString> rawValue(const QString& section, const QString& key) const;
    // Every section header's name in file order (duplicates included, nameless ones left out).
    QStringList sectionNames() const;
    // The names of the keys of the first section of that name that have a value.
    QStringList keyNames(const QString& section) const;
    // Key name and raw value of each key of the first section of that name that has a value.
    QList<QPair<QString, QString>> entries(const QString& section) const;
    bool hasSection(const QString& section) const;

    // Sets a key, adding it at the end of its section (and the section at the end of the
    // file) when missing. Rejected for an empty name, a key name holding "=", any line break
    // in a name or the value (which would change the file's structure), or text that the
    // file's encoding cannot hold (never stored as "?").
    ProfileChange setValue(const QString& section, const QString& key, const QString& value);
    // Adds an empty section header at the end when no section of that name exists.
    ProfileChange addSection(const QString& section);
    // Removes the first key of that name from the section.
    ProfileChange removeKey(const QString& section, const QString& key);
    // Removes the first section of that name with every line up to the next section header.
    ProfileChange removeSection(const QString& section);

    enum class Kind { Blank, Comment, Section, Entry };
    struct Line {
        QByteArray text;                 // the line's bytes without its line end
        QByteArray end;                  // "\r\n", "\n", or empty for a last line without one
        Kind kind = Kind::Blank;
        QString name;                    // section or key name, trimmed
        std::optional<QString> value;    // entries: text after "=", trimmed; nullopt without "="
        qsizetype valueStart = -1;       // entries with "=": where the value starts in the line
    };

private:
    QString decode(const QByteArray& bytes) const;
    QByteArray encode(const QString& text) const;
    Line parse(QByteArray text, QByteArray end) const;
    qsizetype findSection(const QString& section) const;
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findKey(qsizetype header, const QString& key) const;
    void appendLine(const QString& text);
    QByteArray lineEnd() const;
    // False for text the file's encoding cannot hold (Windows-1252 unless the file is UTF-8):
    // such a value is refused rather than stored as "?".
    bool encodable(const QString& text) const;

    QByteArray bom_;    // a UTF-8 byte-order mark the file started with
    QList<Line> lines_;
};

// What a read leaves in the caller's buffer, and the count the profile API returns.
struct ProfileRead {
    QString buffer;    // the characters written, NUL separators and terminators included
    int count = 0;     // characters copied, not counting the terminating NUL
    QString error;     // set when an existing file could not be read
};

struct ProfileLoad {
    bool ok = false;
    QString error;
    ProfileDocument document;   // empty when the file does not exist
};

// Reads the file; a missing file is an empty document, an unreadable one an error.
ProfileLoad loadProfile(const QString& path);

// GetPrivateProfileString's contract. No section: the section names, each followed by a
// NUL, the list closed by another NUL. A section but no key: that section's key names the
// same way. Both: the value, or defaultValue (trailing blanks removed) when the key or
// section is missing or the key name is empty. The result is cut to fit bufferSize with its
// terminating NUL.
ProfileRead readProfileString(const std::optional<QString>& section,
                              const std::optional<QString>& key, const QString& defaultValue,
                              int bufferSize, const QString& path);

// WritePrivateProfileString's contract: sets a key; with no value removes the key; with no key
// removes the section. Removing what is not there succeeds without touching the file; a file
// is created only in an existing folder. False when the file or its folder is read-only or
// cannot be written, or for a missing section name or empty path.
bool writeProfileString(const std::optional<QString>& section, const std::optional<QString>& key,
                        const std::optional<QString>& value, const QString& path);

// Sets several keys of one section in a single write: all of them or, on failure, none.
// Returns why it failed (a read-only file, a value the file cannot hold, a full disk), or
// an empty text.
QString writeProfileStrings(const QString& path, const QString& section,
                            const QList<QPair<QString, QString>>& values);

// Moves every key of a section, with its full stored value, under a new section name in one
// write (the keys join an existing section of that name; a section without keys leaves an
// empty header). Nothing changes when the write fails.
bool renameProfileSection(const QString& path, const QString& section, const QString& newSection);
// Removes a key and writes its full stored value under the new name at the end of the
// section, in one write (a missing key gives the new key an empty value).
bool renameProfileKey(const QString& path, const QString& section, const QString& key,
                      const QString& newKey);

// True when the file (or, while it does not exist, its folder) may be written: the
// read-only mode bits count for an administrator too, as the read-only attribute does on
// Windows. Callers check it before work that must end with a write.
bool profileFileWritable(const QString& path);

} // namespace zol
