/*
 * Supplies the non-visual parts of a folder picker: the drives to offer, which drive holds a path,
 * the folder to open at, the name filters a file-pattern text stands for, whether a folder holds a
 * matching file, and the help text. Every path is compared only after cleanFolder, with letter
 * case ignored on Windows only. driveOfPath cleans each drive the same way browserDrives does, so
 * a drive from that list compares equal to itself.
 */
#include "config/path_browser.h"

#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace zol {

namespace {

// Native separators become "/" and "." and ".." parts collapse, so "C:\Data\..\Zol\" and "C:/Zol"
// compare equal.
QString cleanFolder(const QString& path) { return QDir::cleanPath(QDir::fromNativeSeparators(path)); }

Qt::CaseSensitivity pathCase()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

// The "/" added to the prefix keeps "/data2" from counting as inside "/data"; a root such as "/"
// or "C:/" already ends in "/" and is used as it is.
bool isSameOrInside(const QString& path, const QString& folder)
{
    const QString p = cleanFolder(path);
    const QString f = cleanFolder(folder);
    if (p.compare(f, pathCase()) == 0)
        return true;
    const QString prefix = f.endsWith(u'/') ? f : f + u'/';
    return p.startsWith(prefix, pathCase());
}

} // namespace

QStringList browserDrives()
{
    QStringList drives;
    // A candidate is kept only once, and only while it is a readable folder, so unreadable or
    // vanished mounts drop out.
    auto add = [&drives](const QString& path) {
        const QString clean = cleanFolder(path);
        if (!clean.isEmpty() && !drives.contains(clean, pathCase()) && QFileInfo(clean).isDir()
            && QFileInfo(clean).isReadable())
            drives << clean;
    };
#ifdef Q_OS_WIN
    for (const QFileInfo& drive : QDir::drives())
        add(drive.absoluteFilePath());
#else
    add(QDir::rootPath());
    QStringList mounts;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            mounts << volume.rootPath();
    // Sorting makes the order independent of how the system reports mounts; the root, added before
    // them, and the home folder, added after them, are skipped by add when a mount repeats them.
    std::sort(mounts.begin(), mounts.end());
    for (const QString& mount : mounts)
        add(mount);
#endif
    add(QDir::homePath());
    return drives;
}

QString driveOfPath(const QString& path, const QStringList& drives)
{
    QString best;
    // The longest containing drive wins: with "/" and "/media/usb" listed, "/media/usb/zol" maps
    // to "/media/usb".
    for (const QString& drive : drives)
        if (isSameOrInside(path, drive) && cleanFolder(drive).size() > best.size())
            best = cleanFolder(drive);
    return best;
}

QString nearestExistingFolder(const QString& path)
{
    QString folder = cleanFolder(path.trimmed());
    if (QDir::isRelativePath(folder))
        return QDir::homePath();
    // Climbs one parent at a time, so "/srv/zol/missing" opens at "/srv/zol" when that exists; the
    // parent of a root is the root itself, which ends the climb at the home folder.
    while (!folderExists(folder)) {
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            return QDir::homePath();
        folder = parent;
    }
    return folder;
}

QStringList fileSpecFilters(const QString& spec)
{
    QStringList filters;
    // "*.dbf; *.ndx;;" gives "*.dbf" and "*.ndx"; empty and blank parts add nothing.
    for (const QString& part : spec.split(u';', Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        if (pattern == QLatin1String("*.*"))
            filters << QStringLiteral("*");
        else if (!pattern.isEmpty())
            filters << pattern;
    }
    if (filters.isEmpty())
        filters << QStringLiteral("*");
    return filters;
}

bool folderHoldsMatchingFile(const QString& folder, const QString& spec)
{
    if (!folderExists(folder))
        return false;
    // No CaseSensitive flag: the patterns match regardless of letter case. Hidden files are not
    // listed, so they do not count.
    const QDir dir(folder, {}, QDir::NoSort, QDir::Files);
    return !dir.entryList(fileSpecFilters(spec)).isEmpty();
}

QString pathBrowserHelpText(const UserSettings& store)
{
    const QStringList lines{
        QStringLiteral("A path is sometimes refered to as a folder or a directory."),
        QStringLiteral("Only a folder that contains the required data files can be"),
        QStringLiteral("set as your path."),
        QStringLiteral("ZOL database files are usually located in %1.")
            .arg(QDir::toNativeSeparators(defaultDataFolder(store))),
        QStringLiteral("Sample database files: \"zol-dbconfig demo FOLDER\" builds a demo store in FOLDER."),
        QStringLiteral("You select a path by first, selecting the Drive"),
        QStringLiteral("from the drop-down listbox. Then, Double-Click on"),
        QStringLiteral("the folder to be used as your path."),
        QStringLiteral("HELP - Shows this help box."),
        QStringLiteral("OK - Sets the chosen Path and exits."),
        QStringLiteral("CANCEL - Discards changes and exits."),
    };
    return lines.join(u'\n');
}

} // namespace zol
