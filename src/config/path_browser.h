#pragma once

#include <QString>
#include <QStringList>

namespace zol {

class UserSettings;

// What the "Path Browser" hands back on Accept: the drive (a volume root, or the home
// folder, off Windows), the chosen folder and the file selected in its list (may be empty).
struct PathBrowserChoice {
    QString drive;
    QString folder;
    QString file;
};

// The drives the browser offers: on Windows the drive roots; elsewhere the file system root,
// the mounted volumes the user can read and the home folder. Roots first, each once.
QStringList browserDrives();
// The drive that holds a path: the longest drive that is the path or one of its parents;
// empty when none is.
QString driveOfPath(const QString& path, const QStringList& drives);
// The folder to open at: the path itself, else its nearest existing parent, else the home
// folder.
QString nearestExistingFolder(const QString& path);

// The name filters of a file pattern box: patterns separated by ";", each trimmed, and "*.*"
// (the suite's "every file") as "*" so a file without an extension counts too. Empty: "*".
QStringList fileSpecFilters(const QString& spec);
// True when the folder holds at least one file matching the pattern (letter case ignored,
// as the suite's file lists do).
bool folderHoldsMatchingFile(const QString& folder, const QString& spec);

// "Path Browser Help".
QString pathBrowserHelpText(const UserSettings& store);

} // namespace zol
