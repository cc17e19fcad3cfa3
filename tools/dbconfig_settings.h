#pragma once

#include <QStringList>

namespace zol {

// zol-dbconfig set: writes Provider, Server, DBName, UserName, the password (from standard
// input or a prompt that does not echo, never from the command line) and DATAPATH.
int RunSetCommand(const QStringList& arguments);
// zol-dbconfig show: the current settings, the password masked.
int RunShowCommand(const QStringList& arguments);
// zol-dbconfig check: opens the configured database; "OK" or the error, and the exit status.
int RunCheckCommand(const QStringList& arguments);

// The usage lines of the three commands.
const char* settingsCommandsUsage();

} // namespace zol
