/*
 * Reads and writes per-user values grouped by application, section and key. location picks the
 * store. On Windows with no folder set, that is the application's registry key. Otherwise it is an
 * INI file named after the application, in the set folder or the XDG config folder. Each call
 * opens a fresh QSettings on that place, so nothing is cached between calls.
 */
#include "platform/user_settings.h"

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace zol {

namespace {

QString defaultConfigFolder()
{
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    if (!xdg.isEmpty())
        return QString::fromLocal8Bit(xdg);
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

QString UserSettings::location(const QString& application) const
{
#ifdef Q_OS_WIN
    if (configFolder_.isEmpty())
        return QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\") + application;
#endif
    // With no folder set and XDG_CONFIG_HOME unset, application "ZOL Settings" is stored in
    // $HOME/.config/ZOL Settings.ini.
    const QString folder = configFolder_.isEmpty() ? defaultConfigFolder() : configFolder_;
    return folder + QLatin1Char('/') + application + QStringLiteral(".ini");
}

namespace {

std::unique_ptr<QSettings> open(const UserSettings& store, const QString& application)
{
    const QString where = store.location(application);
#ifdef Q_OS_WIN
    if (where.startsWith(QLatin1String("HKEY_")))
        return std::make_unique<QSettings>(where, QSettings::NativeFormat);
#endif
    return std::make_unique<QSettings>(where, QSettings::IniFormat);
}

} // namespace

QString UserSettings::get(const QString& application, const QString& section, const QString& key,
                          const QString& defaultValue) const
{
    auto settings = open(*this, application);
    settings->beginGroup(section);
    // A key that exists with an empty value returns empty, not defaultValue; only a missing key
    // gives the default.
    if (!settings->contains(key))
        return defaultValue;
    return settings->value(key).toString();
}

bool UserSettings::contains(const QString& application, const QString& section,
                            const QString& key) const
{
    auto settings = open(*this, application);
    settings->beginGroup(section);
    return settings->contains(key);
}

bool UserSettings::restrictToOwner(const QString& application) const
{
#ifdef Q_OS_WIN
    Q_UNUSED(application);
    return true;
#else
    const QString path = location(application);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QByteArray native = QFile::encodeName(path);
    // Created with the final rights in one step: there is no moment with wider ones.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
#endif
}

bool UserSettings::save(const QString& application, const QString& section, const QString& key,
                        const QString& value)
{
    auto settings = open(*this, application);
    // The folder is made first so that sync can write the file. sync and the status check turn a
    // failed write into false.
    QDir().mkpath(QFileInfo(settings->fileName()).absolutePath());
    settings->beginGroup(section);
    settings->setValue(key, value);
    settings->endGroup();
    settings->sync();
    return settings->status() == QSettings::NoError;
}

bool UserSettings::remove(const QString& application, const QString& section, const QString& key)
{
    auto settings = open(*this, application);
    settings->beginGroup(section);
    // Removing a key that is not there is not an error; the result reflects only the sync.
    settings->remove(key);
    settings->endGroup();
    settings->sync();
    return settings->status() == QSettings::NoError;
}

} // namespace zol
