/*
 * Reads, edits and writes INI-style settings files so that every line an edit does not touch keeps
 * its bytes. ProfileDocument::fromBytes splits the bytes into Line records, each keeping its raw
 * text and line end and parsed into kind, name and value; toBytes joins them back unchanged. An
 * edit decodes and re-encodes only the lines it touches, as UTF-8 when the file began with a UTF-8
 * byte-order mark and as Windows-1252 otherwise. The free functions load a document, apply an edit
 * that reports Unchanged, Changed or Rejected, and save only on Changed, after profileFileWritable
 * allows it; replaceFileContents does the write and returns an empty text on success.
 */
#include "config/profile_file.h"

#include "platform/paths.h"
#include "platform/durable_file.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace zol {

// Declared ahead so that saveProfile in the unnamed namespace can call it; it is defined at the
// end of the file.
bool profileFileWritable(const QString& path);

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kCrLf("\r\n");

// The blanks the profile functions trim: white space, and the end-of-file mark of old editors.
bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r'
        || u == 0x1A;
}

// Unlike QString::trimmed, strips the 0x1A mark too and only the ASCII blanks, so a non-breaking
// space stays part of a name or value.
QString trimmed(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// Rejected outranks Changed, which outranks Unchanged: one refused step makes a whole multi-step
// edit refused, so editProfile saves nothing.
ProfileChange combine(ProfileChange a, ProfileChange b)
{
    if (a == ProfileChange::Rejected || b == ProfileChange::Rejected)
        return ProfileChange::Rejected;
    if (a == ProfileChange::Changed || b == ProfileChange::Changed)
        return ProfileChange::Changed;
    return ProfileChange::Unchanged;
}

} // namespace

// ---- ProfileDocument ----

ProfileDocument ProfileDocument::fromBytes(const QByteArray& bytes)
{
    ProfileDocument doc;
    qsizetype pos = 0;
    // The mark is kept in bom_ so toBytes writes it back; it must be set before any parse call,
    // since decode chooses UTF-8 by it.
    if (bytes.startsWith(kUtf8Bom)) {
        doc.bom_ = kUtf8Bom;
        pos = kUtf8Bom.size();
    }
    while (pos < bytes.size()) {
        // Lines split on LF, and a CR just before it becomes part of the line end: "a\r\nb" gives
        // "a" ending in CRLF and "b" with no end, so a file without a final line break still lacks
        // one after toBytes.
        const qsizetype lf = bytes.indexOf('\n', pos);
        if (lf < 0) {
            doc.lines_.append(doc.parse(bytes.mid(pos), {}));
            break;
        }
        QByteArray text = bytes.mid(pos, lf - pos);
        QByteArray end("\n");
        if (text.endsWith('\r')) {
            text.chop(1);
            end = kCrLf;
        }
        doc.lines_.append(doc.parse(std::move(text), std::move(end)));
        pos = lf + 1;
    }
    return doc;
}

QByteArray ProfileDocument::toBytes() const
{
    QByteArray bytes = bom_;
    for (const Line& line : lines_)
        bytes += line.text + line.end;
    return bytes;
}

QString ProfileDocument::decode(const QByteArray& bytes) const
{
    return bom_.isEmpty() ? decodeWindows1252(bytes) : QString::fromUtf8(bytes);
}

QByteArray ProfileDocument::encode(const QString& text) const
{
    return bom_.isEmpty() ? encodeWindows1252(text) : text.toUtf8();
}

ProfileDocument::Line ProfileDocument::parse(QByteArray text, QByteArray end) const
{
    Line line;
    line.text = std::move(text);
    line.end = std::move(end);
    // Blanks are skipped at both ends on the decoded text. For "  Path = old" the name is "Path",
    // the value "old" and valueStart is 9, where "o" begins.
    const QString decoded = decode(line.text);
    qsizetype first = 0;
    qsizetype last = decoded.size();   // one past the last non-blank character
    while (first < last && isBlank(decoded[first]))
        ++first;
    while (last > first && isBlank(decoded[last - 1]))
        --last;
    if (first == last)
        return line;   // blank

    if (decoded[first] == u'[') {
        // Searching back for "]" lets "[Main] ; note" name section "Main"; "[Main" with no "]"
        // falls through and becomes an entry named "[Main".
        const qsizetype close = decoded.lastIndexOf(QLatin1Char(']'), last - 1);
        if (close > first) {
            line.kind = Kind::Section;
            line.name = trimmed(decoded.mid(first + 1, close - first - 1));
            return line;
        }
    }
    // Only a ";" as the first non-blank makes a comment; one later in an entry stays in its value.
    if (decoded[first] == u';') {
        line.kind = Kind::Comment;
        return line;
    }

    line.kind = Kind::Entry;
    const qsizetype eq = decoded.indexOf(QLatin1Char('='), first);
    // Without "=" the whole trimmed text is the name and value stays nullopt: reads and entries
    // skip such a line, but findKey still finds it, so setValue gives it an "=".
    if (eq < 0 || eq >= last) {
        line.name = decoded.mid(first, last - first);
        return line;
    }
    line.name = trimmed(decoded.mid(first, eq - first));
    qsizetype start = eq + 1;
    while (start < last && isBlank(decoded[start]))
        ++start;
    // "Key=   " gets an empty value rather than nullopt, and valueStart just after "=" so setValue
    // drops the blanks there.
    if (start >= last) {
        line.value = QString();
        line.valueStart = eq + 1;
    } else {
        line.value = decoded.mid(start, last - start);
        line.valueStart = start;
    }
    return line;
}

qsizetype ProfileDocument::findSection(const QString& section) const
{
    const QString name = trimmed(section);
    if (name.isEmpty())
        return -1;   // a nameless section is never addressed, so nothing before the first header is touched
    for (qsizetype i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && sameName(lines_[i].name, name))
            return i;
    return -1;
}

// Blank and comment lines up to the next header count as part of the section, so removeSection
// takes them too.
qsizetype ProfileDocument::sectionEnd(qsizetype header) const
{
    for (qsizetype i = header + 1; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section)
            return i;
    return lines_.size();
}

qsizetype ProfileDocument::findKey(qsizetype header, const QString& key) const
{
    const QString name = trimmed(key);
    // A missing section gives header -1, which ends here; this lets callers chain
    // findKey(findSection(...)).
    if (header < 0 || name.isEmpty())
        return -1;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Entry && sameName(lines_[i].name, name))
            return i;
    return -1;
}

std::optional<QString> ProfileDocument::rawValue(const QString& section, const QString& key) const
{
    const qsizetype i = findKey(findSection(section), key);
    if (i < 0)
        return std::nullopt;
    return lines_[i].value;
}

bool ProfileDocument::hasSection(const QString& section) const { return findSection(section) >= 0; }

QStringList ProfileDocument::sectionNames() const
{
    QStringList names;
    for (const Line& line : lines_)
        if (line.kind == Kind::Section && !line.name.isEmpty())
            names.append(line.name);
    return names;
}

QStringList ProfileDocument::keyNames(const QString& section) const
{
    QStringList names;
    for (const auto& [key, value] : entries(section))
        names.append(key);
    return names;
}

QList<QPair<QString, QString>> ProfileDocument::entries(const QString& section) const
{
    QList<QPair<QString, QString>> result;
    const qsizetype header = findSection(section);
    if (header < 0)
        return result;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line& line = lines_[i];
        // Lines without "=" and keys with an empty name, such as "=x", are left out.
        if (line.kind != Kind::Entry || !line.value || line.name.isEmpty())
            continue;
        result.append({line.name, *line.value});
    }
    return result;
}

QByteArray ProfileDocument::lineEnd() const
{
    // New lines follow the file: one that ends its lines with LF alone keeps doing so.
    for (const Line& line : lines_)
        if (!line.end.isEmpty())
            return line.end;
    // CRLF is the choice when no line has an end yet: an empty file, or one line without a break.
    return kCrLf;
}

bool ProfileDocument::encodable(const QString& text) const
{
    return !bom_.isEmpty() || fitsWindows1252(text);
}

void ProfileDocument::appendLine(const QString& text)
{
    // The old last line gets a line end first; otherwise the new text would be written onto the
    // same line.
    if (!lines_.isEmpty() && lines_.last().end.isEmpty())
        lines_.last().end = lineEnd();
    lines_.append(parse(encode(text), lineEnd()));
}

ProfileChange ProfileDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString sectionName = trimmed(section);
    const QString keyName = trimmed(key);
    // All checks come before any change, so a refused edit leaves the document as it was; a key
    // starting with ";" or "[" would read back as a comment or a section header.
    if (sectionName.isEmpty() || keyName.isEmpty() || keyName.contains(QLatin1Char('='))
        || keyName.startsWith(QLatin1Char(';')) || keyName.startsWith(QLatin1Char('['))
        || hasLineBreak(sectionName) || hasLineBreak(keyName) || hasLineBreak(value)
        || !encodable(sectionName + keyName + value))
        return ProfileChange::Rejected;

    const qsizetype header = findSection(sectionName);
    if (header < 0) {
        appendLine(QLatin1Char('[') + sectionName + QLatin1Char(']'));
        appendLine(keyName + QLatin1Char('=') + value);
        return ProfileChange::Changed;
    }

    const qsizetype at = findKey(header, keyName);
    if (at >= 0) {
        Line& line = lines_[at];
        const QString decoded = decode(line.text);
        // Everything up to the value stays: indentation, the key's letter case, blanks around "=".
        QString head;
        // valueStart -1 marks a line without "=": its text, trailing blanks removed, gets "="
        // appended. Otherwise "  Path = old" keeps "  Path = " and only the value is replaced.
        if (line.valueStart >= 0) {
            head = decoded.left(line.valueStart);
        } else {
            qsizetype last = decoded.size();
            while (last > 0 && isBlank(decoded[last - 1]))
                --last;
            head = decoded.left(last) + QLatin1Char('=');
        }
        const QByteArray text = encode(head + value);
        // Identical bytes mean nothing to save; Unchanged lets editProfile skip the write.
        if (text == line.text)
            return ProfileChange::Unchanged;
        // Reparsing keeps name, value and valueStart in step with the new text; the line end is
        // kept.
        line = parse(text, line.end);
        return ProfileChange::Changed;
    }

    // A new key goes behind the section's last key, ahead of any blank lines or comments
    // that lead into the next section.
    qsizetype after = header;
    const qsizetype end = sectionEnd(header);
    // after stays at the header when the section has no keys. With "[A]", "k=1", "; note", "[B]",
    // a new key lands after "k=1".
    for (qsizetype i = header + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Entry)
            after = i;
    const QByteArray newEnd = lineEnd();
    if (lines_[after].end.isEmpty())
        lines_[after].end = newEnd;
    lines_.insert(after + 1, parse(encode(keyName + QLatin1Char('=') + value), newEnd));
    return ProfileChange::Changed;
}

ProfileChange ProfileDocument::addSection(const QString& section)
{
    const QString name = trimmed(section);
    if (name.isEmpty() || hasLineBreak(name) || !encodable(name))
        return ProfileChange::Rejected;
    if (findSection(name) >= 0)
        return ProfileChange::Unchanged;
    appendLine(QLatin1Char('[') + name + QLatin1Char(']'));
    return ProfileChange::Changed;
}

ProfileChange ProfileDocument::removeKey(const QString& section, const QString& key)
{
    const qsizetype at = findKey(findSection(section), key);
    if (at < 0)
        return ProfileChange::Unchanged;
    // Only the first of duplicate keys goes; the next one becomes what reads see.
    lines_.remove(at);
    return ProfileChange::Changed;
}

ProfileChange ProfileDocument::removeSection(const QString& section)
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return ProfileChange::Unchanged;
    lines_.remove(header, sectionEnd(header) - header);
    return ProfileChange::Changed;
}

// ---- file functions ----

ProfileLoad loadProfile(const QString& path)
{
    ProfileLoad load;
    const QFileInfo info(path);
    // An empty path or missing file loads as an empty document with ok true, so reads return their
    // default and writes create the file.
    if (path.isEmpty() || !info.exists()) {
        load.ok = true;
        return load;
    }
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.isFile()) {
        load.error = QStringLiteral("Cannot read %1: it is not a file").arg(shown);
        return load;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        load.error = QStringLiteral("Cannot read %1: %2").arg(shown, file.errorString());
        return load;
    }
    const QByteArray bytes = file.readAll();
    // readAll does not signal a failure itself; this check tells an empty file from a failed read.
    if (file.error() != QFile::NoError) {
        load.error = QStringLiteral("Cannot read %1: %2").arg(shown, file.errorString());
        return load;
    }
    load.document = ProfileDocument::fromBytes(bytes);
    load.ok = true;
    return load;
}

namespace {

// The list form of a read: each name followed by a NUL, the list closed by another NUL. A
// name that does not fit is cut so that it and both NULs fill the buffer, later names are
// dropped, and the count is then bufferSize - 2.
ProfileRead packNames(const QStringList& names, int bufferSize)
{
    ProfileRead read;
    // Only the closing NUL fits; count stays 0.
    if (bufferSize == 1) {
        read.buffer = QString(QChar(0));
        return read;
    }
    // room leaves space for the closing NUL. With bufferSize 10 and "Alpha", "Beta": "Alpha" takes
    // 6 and leaves 3, "Beta" needs 5, so the buffer becomes "Alpha\0Be\0\0", ten characters, with
    // count 8.
    qsizetype room = bufferSize - 1;
    QString buffer;
    for (const QString& name : names) {
        const qsizetype needed = name.size() + 1;
        if (needed >= room) {
            buffer += name.left(room - 1) + QChar(0) + QChar(0);
            read.buffer = buffer;
            read.count = bufferSize - 2;
            return read;
        }
        buffer += name + QChar(0);
        room -= needed;
    }
    read.count = int(buffer.size());
    read.buffer = buffer + QChar(0);
    return read;
}

QString withoutQuotes(const QString& text)
{
    // Only one matching pair goes: "'x'" becomes x, while "\"x'" stays as it is.
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') && text.back() == text.front())
        return text.mid(1, text.size() - 2);
    return text;
}

bool hasWriteBit(QFileDevice::Permissions permissions)
{
    // The mode bits, not the current user's access: a read-only file stays read-only for an
    // administrator too, as the read-only attribute does on Windows.
    return permissions & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther);
}

bool saveProfile(const QString& path, const ProfileDocument& document)
{
    if (!profileFileWritable(path))
        return false;
    return replaceFileContents(path, document.toBytes()).isEmpty();
}

// Loads the file, applies one edit and writes the result back when it changed anything.
bool editProfile(const QString& path, const std::function<ProfileChange(ProfileDocument&)>& edit)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // The folder must already exist, and a path naming a folder is refused.
    if (!folderExists(info.absolutePath()) || (info.exists() && !info.isFile()))
        return false;
    ProfileLoad load = loadProfile(path);
    if (!load.ok)
        return false;
    // Unchanged returns true without a write, so removing a missing key succeeds without touching
    // the file.
    switch (edit(load.document)) {
    case ProfileChange::Rejected: return false;
    case ProfileChange::Unchanged: return true;
    case ProfileChange::Changed: break;
    }
    return saveProfile(path, load.document);
}

} // namespace

ProfileRead readProfileString(const std::optional<QString>& section,
                              const std::optional<QString>& key, const QString& defaultValue,
                              int bufferSize, const QString& path)
{
    if (bufferSize <= 0)
        return {};
    const ProfileLoad load = loadProfile(path);
    if (!load.ok) {
        ProfileRead failed;
        failed.error = load.error;
        return failed;
    }
    if (!section)
        return packNames(load.document.sectionNames(), bufferSize);
    if (!key)
        return packNames(load.document.keyNames(*section), bufferSize);

    // Only trailing spaces leave the default; a stored value was already trimmed by parse.
    QString fallback = defaultValue;
    while (fallback.endsWith(QLatin1Char(' ')))
        fallback.chop(1);
    const std::optional<QString> stored = load.document.rawValue(*section, *key);
    // Quotes go before the cut to bufferSize - 1, which leaves room for the terminating NUL:
    // bufferSize 4 and a stored "\"abcdef\"" give "abc" with count 3.
    const QString text = withoutQuotes(stored.value_or(fallback)).left(bufferSize - 1);
    ProfileRead read;
    read.buffer = text;
    read.count = int(text.size());
    return read;
}

bool writeProfileString(const std::optional<QString>& section, const std::optional<QString>& key,
                        const std::optional<QString>& value, const QString& path)
{
    if (!section)
        return false;
    // No key removes the whole section; a key with no value removes that key.
    return editProfile(path, [&](ProfileDocument& doc) {
        if (!key)
            return doc.removeSection(*section);
        if (!value)
            return doc.removeKey(*section, *key);
        return doc.setValue(*section, *key, *value);
    });
}

QString writeProfileStrings(const QString& path, const QString& section,
                            const QList<QPair<QString, QString>>& values)
{
    if (path.isEmpty())
        return QStringLiteral("No settings file is set.");
    if (!profileFileWritable(path))
        return QStringLiteral("%1 is read-only or its folder cannot be written.").arg(path);
    ProfileLoad load = loadProfile(path);
    if (!load.ok)
        return load.error;
    bool changed = false;
    for (const auto& [key, value] : values) {
        // Every key is set on one in-memory document saved once, so a Rejected value returns
        // before any write and the file keeps all its old values.
        switch (load.document.setValue(section, key, value)) {
        case ProfileChange::Rejected:
            return QStringLiteral("The value \"%1\" of %2 cannot be stored in %3: it holds a line break or a "
                                  "character that the file's code page (Windows-1252) cannot hold.")
                .arg(value, key, path);
        case ProfileChange::Changed: changed = true; break;
        case ProfileChange::Unchanged: break;
        }
    }
    // When no key changed, nothing is written and the empty text reports success.
    return changed ? replaceFileContents(path, load.document.toBytes()) : QString();
}

bool renameProfileSection(const QString& path, const QString& section, const QString& newSection)
{
    return editProfile(path, [&](ProfileDocument& doc) {
        // Entries are read before removal; keys without "=" are not carried over.
        const auto entries = doc.entries(section);
        ProfileChange change = doc.removeSection(section);
        // A section without keys leaves only a header under the new name; when the old section is
        // missing and the new one exists, both steps are Unchanged and nothing is written.
        if (entries.isEmpty())
            return combine(change, doc.addSection(newSection));
        QStringList moved;
        for (const auto& [key, value] : entries) {
            // The first of duplicate keys is the one every read saw; it is the one kept.
            if (moved.contains(key, Qt::CaseInsensitive))
                continue;
            moved.append(key);
            // A key already under the new name has its value overwritten.
            change = combine(change, doc.setValue(newSection, key, value));
        }
        return change;
    });
}

bool renameProfileKey(const QString& path, const QString& section, const QString& key,
                      const QString& newKey)
{
    return editProfile(path, [&](ProfileDocument& doc) {
        // The value is read before the removal; a missing key gives the new key an empty value.
        const QString value = doc.rawValue(section, key).value_or(QString());
        const ProfileChange removed = doc.removeKey(section, key);
        return combine(removed, doc.setValue(section, newKey, value));
    });
}

bool profileFileWritable(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        // The file itself is what a save needs: it is rewritten in place where the folder
        // cannot take a replacement.
        return hasWriteBit(info.permissions()) && info.isWritable();
    // A missing file needs a writable folder to be created in; off Windows the folder's mode bits
    // must allow writing too.
    const QFileInfo folder(info.absolutePath());
#ifndef Q_OS_WIN
    if (!hasWriteBit(folder.permissions()))
        return false;
#endif
    return folder.isWritable();
}

} // namespace zol
