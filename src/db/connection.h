#pragma once

#include <QString>
#include <QStringList>

namespace zol {

struct DbContext;

// The database connection as start-up sees it: which server and database to use, whether
// the server runs and the database exists, and the connection log "52.txt" in the program's
// writable folder. The password never reaches the log.

// Reads the settings, checks the database and sizes nothing more (the registry always has
// rows 0 to 9). True when the database can be used; false after a message. When an
// interactive start finds no server or no such database, the configuration program runs
// once and the settings are read and checked once more.
bool OpenDatabase(DbContext& state);
// Reads the login of the per-user store into the database object, runs the configuration
// program when no server is set, checks the server. True when the server runs.
// `quit` is set when no server is configured even after that (the start ends silently).
bool ReadDatabaseSettings(DbContext& state, bool* quit = nullptr);
// True when the server has a user database named DBName (case-insensitive).
bool DatabaseExists(DbContext& state, QString* error = nullptr);

// This computer's name.
QString ComputerName();

// The database configuration program an interactive start runs when the login is missing
// or names no database: the per-user key "DataConfiguration" of section "PROGRAMS" when it
// is set (an installation's own, or a test's stand-in); else the suite's
// "ZOLDataConfiguration" in the program folder when it is there, started without switches;
// else our zol-dbconfig beside the program with "window". Empty program: none of them.
struct ConfigurationProgram {
    QString program;
    QStringList arguments;
};
ConfigurationProgram databaseConfigurationProgram(const DbContext& state);
// Starts that program with its argument list and waits until it ends, letting windows
// repaint meanwhile. False, after a message, when there is none or it does not start.
// Never in an unattended run.
bool StartDatabaseConfiguration(DbContext& state);
// With no server configured: an interactive start runs the configuration program; an
// unattended one says what to run instead. Returns the "Server" setting afterwards.
QString RunDatabaseConfiguration(DbContext& state);
// The "Database not found." message: what was looked for (provider, server or folder,
// database; never the password) and which program to run.
QString databaseNotFoundMessage(const DbContext& state);
// Writes Server into ZOL.INI, section "DATABASE", key "SERVERNAME".
bool WriteServerName(DbContext& state);

// Appends one line to the connection log.
void LogConnection(const DbContext& state, const QString& line);
QString connectionLogPath(const DbContext& state);

// The clock command of a server machine: "net" and its arguments; empty when this computer
// is that machine or there is no machine. Only run on Windows.
QStringList clockCommand(const QString& serverMachine, const QString& computerName);

} // namespace zol
