#pragma once

#include <QString>
#include <QStringList>

namespace zol {

struct ProgramState;

// The database connection as start-up sees it: which server and database to use, whether
// the server runs and the database exists, and the connection log "52.txt" in the program's
// writable folder. The password never reaches the log.

// Reads the settings, checks the database and sizes nothing more (the registry always has
// rows 0 to 9). True when the database can be used; false after a message.
bool OpenDatabase(ProgramState& state);
// Reads the login of the per-user store into the database object, runs the configuration
// program when no server is set, checks the server. True when the server runs.
// `quit` is set when no server is configured even after that (the start ends silently).
bool ReadDatabaseSettings(ProgramState& state, bool* quit = nullptr);
// True when the server has a user database named DBName (case-insensitive).
bool DatabaseExists(ProgramState& state, QString* error = nullptr);

// This computer's name.
QString ComputerName();
// Starts the suite's database configuration program from the program folder and waits for
// it; returns the "Server" setting afterwards. Never starts a window program unattended.
QString RunDatabaseConfiguration(ProgramState& state);
// Writes Server into ZOL.INI, section "DATABASE", key "SERVERNAME".
bool WriteServerName(ProgramState& state);

// Appends one line to the connection log.
void LogConnection(const ProgramState& state, const QString& line);
QString connectionLogPath(const ProgramState& state);

// The clock command of a server machine: "net" and its arguments; empty when this computer
// is that machine or there is no machine. Only run on Windows.
QStringList clockCommand(const QString& serverMachine, const QString& computerName);

} // namespace zol
