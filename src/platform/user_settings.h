#pragma once

#include <QString>

namespace zol {

// The suite's per-user settings store: values by application, section and key, with a
// default for a missing key. On Windows it is the registry key the suite's programs use
// (HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>\<section>);
// elsewhere the INI-format file <config folder>/<application>.ini, one group per section,
// where the config folder is $XDG_CONFIG_HOME, else $HOME/.config.
class UserSettings {
public:
    // configFolder empty: the platform's location, looked up at every call so a test that
    // points XDG_CONFIG_HOME elsewhere is followed.
    explicit UserSettings(QString configFolder = {}) : configFolder_(std::move(configFolder)) {}

    QString get(const QString& application, const QString& section, const QString& key,
                const QString& defaultValue = {}) const;
    bool contains(const QString& application, const QString& section, const QString& key) const;
    // False when the store could not be written.
    bool save(const QString& application, const QString& section, const QString& key,
              const QString& value);
    bool remove(const QString& application, const QString& section, const QString& key);

    // Before a secret (the database password) is saved: the application's file is made
    // readable and writable by its owner only, created empty with those rights when missing,
    // so the secret never stands in a file others may read. False when that fails. (On
    // Windows the registry key is the user's own already.)
    bool restrictToOwner(const QString& application) const;

    // Where the values of an application live (a file path, or the registry key on Windows).
    QString location(const QString& application) const;

private:
    QString configFolder_;
};

// The application name under which the suite keeps its per-user values.
inline QString suiteApplication() { return QStringLiteral("ZOL Settings"); }
// The section of that application that names programs of the installation: the database
// configuration program ("DataConfiguration") and the point-of-sale program's file names
// ("PointOfSale1", "PointOfSale2").
inline QString programsSection() { return QStringLiteral("PROGRAMS"); }

} // namespace zol
