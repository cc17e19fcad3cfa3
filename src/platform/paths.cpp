/*
 * Path helpers and folder choices for the suite. The string helpers join and trim separators by
 * the platform's rules, and the existence checks go through QFileInfo. writableProgramFolder
 * probes the program folder with a temporary file and falls back to a per-user data folder. Each
 * of the three fixed folders is read from the user's settings store first and otherwise takes a
 * platform default.
 */
#include "platform/paths.h"

#include "platform/user_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace zol {

namespace {

bool isSeparator(QChar c)
{
#ifdef Q_OS_WIN
    // On Windows both slash kinds separate, so "C:/data/" and "C:\data\" each count as ending in a
    // separator.
    return c == u'\\' || c == u'/';
#else
    return c == u'/';
#endif
}

QString userDataRoot()
{
    // XDG_DATA_HOME is used as given; when it is unset or empty the root is
    // $HOME/.local/share/zol.
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    const QString base = xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share")
                                       : QString::fromLocal8Bit(xdg);
    return base + QStringLiteral("/zol");
}

QString fixedFolder(const UserSettings& store, const QString& key, const QString& windowsValue,
                    const QString& name)
{
    // A stored value of only blanks trims to empty and so falls through to the default.
    const QString configured = store.get(suiteApplication(), QStringLiteral("FOLDERS"), key).trimmed();
    if (!configured.isEmpty())
        return configured;
#ifdef Q_OS_WIN
    Q_UNUSED(name);
    return windowsValue;
#else
    Q_UNUSED(windowsValue);
    return userDataRoot() + QLatin1Char('/') + name;
#endif
}

} // namespace

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    // joinPath("/data/", "a.txt") gives "/data/a.txt", while joinPath("/data", "a.txt") adds the
    // platform separator.
    if (isSeparator(folder.back()))
        return folder + name;
    return folder + QDir::separator() + name;
}

QString withoutTrailingSeparator(const QString& folder)
{
    // A lone "/" and a folder ending in ":\" keep their separator; "/data/" becomes "/data".
    if (folder.size() > 1 && isSeparator(folder.back()) && !folder.endsWith(QLatin1String(":\\")))
        return folder.chopped(1);
    return folder;
}

bool fileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

bool folderExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isDir();
}

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

// A program installed with the system's programs (/usr/bin, /usr/local/bin, /bin...) keeps
// its files out of that folder even when it could write there (run as root): logs and
// report choices do not belong among the system's executables.
bool isSystemProgramFolder(const QString& folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return false;
#else
    const QString clean = QDir::cleanPath(folder);
    return clean == QLatin1String("/bin") || clean == QLatin1String("/sbin")
        || clean.startsWith(QLatin1String("/usr/"));
#endif
}

QString writableProgramFolder(const QString& folder)
{
    if (!folder.isEmpty() && !isSystemProgramFolder(folder)) {
        // The probe file is removed when probe goes out of scope, so a successful check leaves
        // nothing behind.
        QTemporaryFile probe(folder + QStringLiteral("/.zolwrite-XXXXXX"));
        if (probe.open())
            return folder;
    }
    // When Qt gives no application data location, the suite's own data root is used instead.
    QString fallback = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (fallback.isEmpty())
        fallback = userDataRoot();
    QDir().mkpath(fallback);
    return fallback;
}

QString trainingFolder(const UserSettings& store)
{
    return fixedFolder(store, QStringLiteral("TrainingFolder"), QStringLiteral("C:\\TRAINING"),
                       QStringLiteral("TRAINING"));
}

QString safeFolder(const UserSettings& store)
{
    return fixedFolder(store, QStringLiteral("SafeFolder"), QStringLiteral("C:\\zolsafe"),
                       QStringLiteral("zolsafe"));
}

QString defaultDataFolder(const UserSettings& store)
{
    return fixedFolder(store, QStringLiteral("DefaultDataFolder"), QStringLiteral("C:\\VD"),
                       QStringLiteral("VD"));
}

} // namespace zol
