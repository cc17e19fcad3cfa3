#pragma once

#include <QString>

namespace zol {

class UserSettings;

// Joins a folder and a name with the platform's separator (none added when the folder
// already ends in one).
QString joinPath(const QString& folder, const QString& name);
// The folder without one trailing separator ("/" or, on Windows, "\"), except a root.
QString withoutTrailingSeparator(const QString& folder);
bool fileExists(const QString& path);   // a file, not a folder; any failure counts as no
bool folderExists(const QString& path);

// The executable's folder.
QString programFolder();
// Where the program writes its own files (logs, report choices): the program folder when it
// can be written and is not one of the system's program folders, else the per-user
// application data folder (created when missing).
QString writableProgramFolder(const QString& programFolder);
bool isSystemProgramFolder(const QString& folder);

// The suite's fixed folders. On Windows they keep their fixed values; elsewhere each has a
// default under the user's data folder ($XDG_DATA_HOME/zol, else ~/.local/share/zol) and
// can be set in the per-user store, application "ZOL Settings", section "FOLDERS".
QString trainingFolder(const UserSettings& store);     // C:\TRAINING
QString safeFolder(const UserSettings& store);         // C:\zolsafe
QString defaultDataFolder(const UserSettings& store);  // C:\VD

} // namespace zol
