#include "platform/user_settings.h"

#include <QDir>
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

bool UserSettings::save(const QString& application, const QString& section, const QString& key,
                        const QString& value)
{
    auto settings = open(*this, application);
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
    settings->remove(key);
    settings->endGroup();
    settings->sync();
    return settings->status() == QSettings::NoError;
}

} // namespace zol
