/*
 * Wraps the profile-file functions around one bound settings file. File_Name probes the file
 * through Checkexist and sets file_ and fileOpen_. Most later calls return their empty result
 * while fileOpen_ is false, but getvalue and the private listing helper read file_ without that
 * check. Reads use a 255-character buffer of NUL-separated names, which listing splits. A failed
 * read shows a Critical "INI Class" box with error number 75. The Find methods are built on the
 * GetAll listings and return a single empty element when nothing matched.
 */
#include "config/ini_services.h"

#include "config/profile_file.h"
#include "platform/dialogs.h"

namespace zol {

namespace {

// The working buffer of every read and listing, as the suite's programs size it.
constexpr int kBufferSize = 255;
// The run-time error number of a file that could not be read.
constexpr long kFileAccessError = 75;

// Keeps the text before the first NUL; a buffer without one is returned whole.
QString upToNul(const QString& buffer)
{
    const qsizetype nul = buffer.indexOf(QChar(0));
    return nul < 0 ? buffer : buffer.left(nul);
}

} // namespace

// Example: (75, "Access denied", "") gives "Error Number: 75", CR LF, "Access denied", with no
// source part.
QString clsINI_Services::iniErrorText(long number, const QString& description, const QString& source)
{
    QString text = QStringLiteral("Error Number: ") + QString::number(number) + QStringLiteral("\r\n")
        + description;
    if (!source.isEmpty())
        text += QStringLiteral("\r\n\r\n") + source;
    return text;
}

void clsINI_Services::ShowIniError(long number, const QString& description, const QString& source)
{
    dialogs_.message(iniErrorText(number, description, source), QStringLiteral("INI Class"),
                     MessageIcon::Critical);
}

QString clsINI_Services::Checkexist(const QString& fName)
{
    fileOpen_ = true;
    // Removing the nameless section touches nothing the file really holds; it only tells
    // whether the file can be reached.
    if (!writeProfileString(QString(QLatin1String("")), std::nullopt, std::nullopt, fName)) {
        // A failed probe clears the flag and makes File_Name store the empty text as the file;
        // nothing is shown.
        fileOpen_ = false;
        return {};
    }
    return fName;
}

void clsINI_Services::File_Name(const QString& fName) { file_ = Checkexist(fName); }

bool clsINI_Services::WriteData(const QString& sectionName, const std::optional<QString>& KeyName,
                                const std::optional<QString>& keyValue)
{
    if (!fileOpen_)
        return false;
    return writeProfileString(sectionName, KeyName, keyValue, file_);
}

QString clsINI_Services::WriteValues(const QString& sectionName, const QList<QPair<QString, QString>>& values)
{
    // Failure comes back as text for the caller to show, not as an error box.
    if (!fileOpen_)
        return QStringLiteral("Unable to open ZOL Settings File, ZOL.INI.");
    return writeProfileStrings(file_, sectionName, values);
}

bool clsINI_Services::DeleteData(const QString& sectionName, const std::optional<QString>& KeyName,
                                 const std::optional<QString>& keyValue)
{
    // With only a section name, both optionals default to nullopt, so the whole section is
    // removed.
    return WriteData(sectionName, KeyName, keyValue);
}

std::optional<QStringList> clsINI_Services::listing(const std::optional<QString>& sectionName,
                                                    const QString& source)
{
    // No section asks for the section names; a section with no key asks for its key names.
    const ProfileRead read = readProfileString(sectionName, std::nullopt, {}, kBufferSize, file_);
    if (!read.error.isEmpty()) {
        ShowIniError(kFileAccessError, read.error, source);
        return std::nullopt;
    }
    // The last counted character is the NUL behind the last name and is not visited, so
    // no empty element trails the names.
    QStringList names{QString()};
    // Example: buffer "A\0BC\0" with count 5 visits indices 0 to 3 and gives ["A", "BC"]. A count
    // of 0 visits nothing and leaves [""].
    for (int i = 0; i < read.count - 1; ++i) {
        const QChar c = read.buffer[i];
        if (c == QChar(0))
            names.append(QString());
        else
            names.last().append(c);
    }
    return names;
}

QStringList clsINI_Services::GetAllSections()
{
    if (!fileOpen_)
        return {};
    return listing(std::nullopt, QStringLiteral("GetAllSections Class INI ")).value_or(QStringList());
}

QStringList clsINI_Services::GetAllKeysInSection(const QString& sectionName)
{
    if (!fileOpen_)
        return {};
    return listing(sectionName, QStringLiteral("KeysIn Section Class INI")).value_or(QStringList());
}

QList<IniPair> clsINI_Services::GetAllKeysValuesInSection(const QString& sectionName)
{
    if (!fileOpen_)
        return {};
    const QStringList keys = GetAllKeysInSection(sectionName);
    QList<IniPair> table;
    for (const QString& key : keys) {
        const ProfileRead read = readProfileString(sectionName, key, {}, kBufferSize, file_);
        if (!read.error.isEmpty()) {
            // One failed read abandons the whole table and returns an empty list, not the
            // one-empty-row placeholder.
            ShowIniError(kFileAccessError, read.error, QStringLiteral("Get All KeyValues Class INI"));
            return {};
        }
        // A count of 0 means the value is stored empty, so the row gets the empty text.
        table.append({key, read.count ? upToNul(read.buffer) : QString()});
    }
    return table;
}

QString clsINI_Services::getvalue(const QString& sectionName, const QString& KeyName,
                                  const QString& sDefaultVal)
{
    const ProfileRead read = readProfileString(sectionName, KeyName, sDefaultVal, kBufferSize, file_);
    if (!read.error.isEmpty()) {
        ShowIniError(kFileAccessError, read.error, QStringLiteral("Get Value Class ini"));
        return {};
    }
    // getvalue does not test fileOpen_, so after a failed binding it reads with an empty file
    // name.
    return read.count ? upToNul(read.buffer) : QString();
}

QStringList clsINI_Services::FindKeyInFile(const QString& KeyName)
{
    if (!fileOpen_)
        return {};
    const QStringList sections = GetAllSections();
    QStringList found;
    // A first name that is empty is the [""] result of a file without sections, so there is
    // nothing to search.
    if (!sections.isEmpty() && !sections.first().isEmpty()) {
        for (const QString& section : sections)
            if (FindKeyInSection(section, KeyName))
                found.append(section);
    }
    return found.isEmpty() ? QStringList{QString()} : found;
}

bool clsINI_Services::FindKeyInSection(const QString& sectionName, const QString& KeyName)
{
    if (!fileOpen_)
        return false;
    // A section without keys lists as one empty name, so an empty KeyName is found there.
    return GetAllKeysInSection(sectionName).contains(KeyName, Qt::CaseInsensitive);
}

QStringList clsINI_Services::FindValueInSection(const QString& sectionName, const QString& keyValue)
{
    if (!fileOpen_)
        return {};
    QStringList found;
    for (const auto& [key, value] : GetAllKeysValuesInSection(sectionName))
        if (value.compare(keyValue, Qt::CaseInsensitive) == 0)
            found.append(key);
    return found.isEmpty() ? QStringList{QString()} : found;
}

QList<IniPair> clsINI_Services::FindValueInFile(const QString& keyValue)
{
    if (!fileOpen_)
        return {};
    QList<IniPair> found;
    for (const QString& section : GetAllSections()) {
        const QStringList keys = FindValueInSection(section, keyValue);
        // Skips the [""] placeholder FindValueInSection returns when a section has no match.
        if (keys.isEmpty() || keys.first().isEmpty())
            continue;
        for (const QString& key : keys)
            found.append({section, key});
    }
    return found.isEmpty() ? QList<IniPair>{IniPair()} : found;
}

bool clsINI_Services::RenameSection(const QString& sectionName, const QString& newSectionName)
{
    if (!fileOpen_)
        return false;
    return renameProfileSection(file_, sectionName, newSectionName);
}

bool clsINI_Services::RenameKey(const QString& sectionName, const QString& KeyName,
                                const QString& newKeyName)
{
    if (!fileOpen_)
        return false;
    return renameProfileKey(file_, sectionName, KeyName, newKeyName);
}

} // namespace zol
