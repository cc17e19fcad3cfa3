#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace zol {

class Dialogs;

// A row of a two-column result: key and value, or section and key.
using IniPair = QPair<QString, QString>;

// The one gateway to the suite's settings file (ZOL.INI in the data folder). Bind it with
// File_Name, then test FileOpen. Every operation except getvalue does nothing and returns
// its empty result (false, an empty list) while no file is bound. Listings that find
// nothing return one element holding the empty text, as the suite's programs expect.
class clsINI_Services {
public:
    explicit clsINI_Services(Dialogs& dialogs) : dialogs_(dialogs) {}

    // Binds the file: accepted when a harmless probe write to it succeeds (its folder exists
    // and the file, when there, can be read). A failed binding leaves File empty and FileOpen
    // false, and shows nothing.
    void File_Name(const QString& fName);
    const QString& File() const { return file_; }
    bool FileOpen() const { return fileOpen_; }

    // Sets a key; no value removes the key, no key removes the section. True on success.
    // Several keys of one section written at once (all or none); the reason on failure, else
    // an empty text.
    QString WriteValues(const QString& sectionName, const QList<QPair<QString, QString>>& values);
    bool WriteData(const QString& sectionName, const std::optional<QString>& KeyName,
                   const std::optional<QString>& keyValue);
    bool DeleteData(const QString& sectionName, const std::optional<QString>& KeyName = std::nullopt,
                    const std::optional<QString>& keyValue = std::nullopt);

    QStringList GetAllSections();
    QStringList GetAllKeysInSection(const QString& sectionName);
    QList<IniPair> GetAllKeysValuesInSection(const QString& sectionName);
    // The stored value (trimmed, quotes removed, at most 254 characters); sDefaultVal when
    // the key is missing; the empty text for a key stored empty.
    QString getvalue(const QString& sectionName, const QString& KeyName,
                     const QString& sDefaultVal = {});

    QStringList FindKeyInFile(const QString& KeyName);
    bool FindKeyInSection(const QString& sectionName, const QString& KeyName);
    QStringList FindValueInSection(const QString& sectionName, const QString& keyValue);
    // Rows of (section name, key name).
    QList<IniPair> FindValueInFile(const QString& keyValue);

    bool RenameSection(const QString& sectionName, const QString& newSectionName);
    bool RenameKey(const QString& sectionName, const QString& KeyName, const QString& newKeyName);

    // The error box of this class: "Error Number: " n, CR LF, the description, and, when a
    // source is given, two CR LF and the source.
    static QString iniErrorText(long number, const QString& description, const QString& source);

private:
    QString Checkexist(const QString& fName);
    void ShowIniError(long number, const QString& description, const QString& source);
    // A listing call split into its names; nullopt after an error (already shown).
    std::optional<QStringList> listing(const std::optional<QString>& sectionName, const QString& source);

    Dialogs& dialogs_;
    QString file_;
    bool fileOpen_ = false;
};

} // namespace zol
