#pragma once

#include <QString>
#include <QStringList>

namespace zol {

struct DbContext;

// The database connection as start-up sees it: which server and database to use, whether
// the server runs and the database exists, and the connection log "52.txt" in the program's
// writable folder. The password never reaches the log.

// Reads the settings, checks the database and sizes nothing more (the registry always has
// rows 0 to 9). True when the database can be used; false after a message.
bool OpenDatabase(DbContext& state);
// Reads the login of the per-user store into the database object, runs the configuration
// program when no server is set, checks the server. True when the server runs.
// `quit` is set when no server is configured even after that (the start ends silently).
bool ReadDatabaseSettings(DbContext& state, bool* quit = nullptr);
// True when the server has a user database named DBName (case-insensitive).
bool DatabaseExists(DbContext& state, QString* error = nullptr);

// This computer's name.
QString ComputerName();
// Starts the suite's database configuration program from the program folder and waits for
// it; returns the "Server" setting afterwards. Never starts a window program unattended.
QString RunDatabaseConfiguration(DbContext& state);
// Writes Server into ZOL.INI, section "DATABASE", key "SERVERNAME".
bool WriteServerName(DbContext& state);

// Appends one line to the connection log.
void LogConnection(const DbContext& state, const QString& line);
QString connectionLogPath(const DbContext& state);

// The clock command of a server machine: "net" and its arguments; empty when this computer
// is that machine or there is no machine. Only run on Windows.
QStringList clockCommand(const QString& serverMachine, const QString& computerName);

} // namespace zol
