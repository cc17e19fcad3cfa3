/*
 * Brings up the database connection at start. OpenDatabase loops over readDatabaseSettings and
 * DatabaseExists, and the external configuration program runs at most once per start through a
 * flag that both share. readDatabaseSettings reads the connection settings, substitutes a local
 * server in local mode, checks that the server runs and syncs the clock. Each step is appended to
 * a log in the program folder. The Database object is created on first use by databaseOf and kept
 * in the context.
 */
#include "db/connection.h"

#include "config/ini_services.h"
#include "db/database.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "platform/user_settings.h"
#include "db/db_context.h"

#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

namespace zol {

namespace {

// Created on first use and owned by the context; later calls return the same object.
Database& databaseOf(DbContext& state)
{
    if (!state.database)
        state.database = std::make_unique<Database>(*state.dialogs);
    return *state.database;
}

QString folderOfProgram(const DbContext& state)
{
    // A program folder set in the context overrides the one found at run time.
    return state.programFolder.isEmpty() ? programFolder() : state.programFolder;
}

} // namespace

QString connectionLogPath(const DbContext& state)
{
    return joinPath(writableProgramFolder(folderOfProgram(state)), QStringLiteral("52.txt"));
}

void LogConnection(const DbContext& state, const QString& line)
{
    // The log is a diagnostic aid: a log that cannot be written never stops the start, and
    // its lines are not worth a disk sync each.
    appendTextLines(connectionLogPath(state), {line}, AppendDurability::Cached);
}

QString ComputerName()
{
    return QSysInfo::machineHostName();
}

QStringList clockCommand(const QString& serverMachine, const QString& computerName)
{
    const QString machine = serverMachine.trimmed();
    // The command is empty when there is no server machine or when it is this computer, compared
    // trimmed and case-insensitively: "srv1" against "SRV1 " gives no command. For "SRV1" seen
    // from "POS2", the command is net time \\SRV1 /set /Y.
    if (machine.isEmpty() || machine.toUpper() == computerName.trimmed().toUpper())
        return {};
    return {QStringLiteral("net"), QStringLiteral("time"), QStringLiteral("\\\\") + machine,
            QStringLiteral("/set"), QStringLiteral("/Y")};
}

ConfigurationProgram databaseConfigurationProgram(const DbContext& state)
{
    // A program named in the user settings wins and gets no arguments. Otherwise the suite's
    // program, and then this suite's own program with a "window" argument, are looked for in the
    // program folder. An empty program means none was found.
    const QString chosen = state.userSettings.get(suiteApplication(), programsSection(),
                                                  QStringLiteral("DataConfiguration")).trimmed();
    if (!chosen.isEmpty())
        return {chosen, {}};
#ifdef Q_OS_WIN
    const QString suite = QStringLiteral("ZOLDataConfiguration.exe");
    const QString ours = QStringLiteral("zol-dbconfig.exe");
#else
    const QString suite = QStringLiteral("ZOLDataConfiguration");
    const QString ours = QStringLiteral("zol-dbconfig");
#endif
    const QString folder = folderOfProgram(state);
    if (fileExists(joinPath(folder, suite)))
        return {joinPath(folder, suite), {}};
    if (fileExists(joinPath(folder, ours)))
        return {joinPath(folder, ours), {QStringLiteral("window")}};
    return {};
}

bool StartDatabaseConfiguration(DbContext& state)
{
    // Unattended runs never start a program.
    if (state.dialogs->unattended())
        return false;
    const ConfigurationProgram configuration = databaseConfigurationProgram(state);
    if (configuration.program.isEmpty()) {
        state.dialogs->message(QStringLiteral("The database configuration program (ZOLDataConfiguration or "
                                              "zol-dbconfig) is not in %1.").arg(folderOfProgram(state)),
                               QStringLiteral("ZOL MSDE"), MessageIcon::Critical);
        return false;
    }
    QProcess process;
    process.start(configuration.program, configuration.arguments);
    // -1 waits for the start without a time limit.
    if (!process.waitForStarted(-1)) {
        state.dialogs->message(QStringLiteral("%1 could not be started: %2")
                                   .arg(configuration.program, process.errorString()),
                               QStringLiteral("ZOL MSDE"), MessageIcon::Critical);
        return false;
    }
    // The loading window keeps painting while the configuration is open.
    while (!process.waitForFinished(100))
        state.dialogs->processEvents();
    // Returns true once the program has ended, whatever its exit code.
    return true;
}

QString RunDatabaseConfiguration(DbContext& state)
{
    if (state.dialogs->unattended())
        state.dialogs->message(QStringLiteral("No database server is configured. Set the database with "
                                              "\"zol-dbconfig set\" (or the suite's database configuration) "
                                              "and start again."),
                               QStringLiteral("ZOL MSDE"), MessageIcon::Critical);
    else
        StartDatabaseConfiguration(state);
    // The server is read back from the settings after the program runs, so it is empty when the
    // program set none.
    return state.userSettings.get(suiteApplication(), QStringLiteral("DATABASE"), QStringLiteral("Server"));
}

QString databaseNotFoundMessage(const DbContext& state)
{
    // Needs the Database already made by databaseOf, because it dereferences state.database
    // directly.
    const ConnectionSettings& settings = state.database->settings();
    QString program = QStringLiteral("zol-dbconfig");
    if (state.dialogs->unattended()) {
        program = QStringLiteral("zol-dbconfig set, or zol-dbconfig in a desktop session");
    } else {
        const ConfigurationProgram configuration = databaseConfigurationProgram(state);
        if (!configuration.program.isEmpty())
            program = QFileInfo(configuration.program).fileName();
    }
    return QStringLiteral("Database not found.\r\nLooked for %1.\r\nIf you are trying to connect to an existing "
                          "database then run the Database Configuration (%2).\r\nTo create a new database or "
                          "convert files from Pervasive run Vendrill")
        .arg(describeDatabase(settings), program);
}

bool WriteServerName(DbContext& state)
{
    // Writes the server currently held by the Database, which in local mode is the local server
    // set by readDatabaseSettings.
    return state.ini().WriteData(QStringLiteral("DATABASE"), QStringLiteral("SERVERNAME"),
                                 databaseOf(state).settings().Server);
}

namespace {

bool readDatabaseSettings(DbContext& state, bool* quit, bool* configurationRan)
{
    // quit may be null, but configurationRan must not be, since it is read and written. quit is
    // set only when no server can be had at all.
    if (quit)
        *quit = false;
    Database& db = databaseOf(state);
    ConnectionSettings settings = ConnectionSettings::read(state.userSettings);
    if (settings.Server.trimmed().isEmpty()) {
        // Once per start: a configuration that left no server ends the start.
        if (!*configurationRan) {
            *configurationRan = !state.dialogs->unattended();
            settings.Server = RunDatabaseConfiguration(state);
        }
        if (settings.Server.trimmed().isEmpty()) {
            if (quit)
                *quit = true;
            return false;
        }
        // The configuration may have set the rest as well.
        const QString server = settings.Server;
        settings = ConnectionSettings::read(state.userSettings);
        // The server returned by the configuration is kept over the fresh read.
        settings.Server = server;
    }
    // Local mode always uses the ZOLRemote database, on a server the dialect builds from this
    // computer's name and the safe folder.
    if (state.localMode)
        settings.DBName = QStringLiteral("ZOLRemote");
    db.setSettings(settings);

    LogConnection(state, settings.DBName);
    if (state.localMode) {
        settings.Server = db.dialect().localServer(ComputerName(), safeFolder(state.userSettings));
        db.setSettings(settings);
        LogConnection(state, settings.Server);
        // The local server is written both before the running check and again after it succeeds.
        WriteServerName(state);
    }
    LogConnection(state, QStringLiteral("Servername = ") + settings.Server);
    LogConnection(state, QStringLiteral("set Server "));
    LogConnection(state, QStringLiteral("Server set "));
    // The password is logged only in masked form.
    LogConnection(state, QStringLiteral("Connect now ") + settings.Server + QLatin1Char(' ') + settings.UserName
                             + QLatin1Char(' ') + maskedPassword(settings.Password));

    QString error;
    const bool running = db.dialect().serverRunning(settings, &error);
    LogConnection(state, QStringLiteral("Server Status = ") + QString::number(running ? 1 : 0));
    if (!running) {
        // A failed check that gives no reason shows "0".
        state.dialogs->message(error.isEmpty() ? QStringLiteral("0") : error, QStringLiteral("ZOL MSDE"),
                               MessageIcon::Critical);
        return false;
    }
    if (state.localMode)
        WriteServerName(state);
    const QString machine = db.dialect().serverMachine(settings.Server);
    LogConnection(state, QStringLiteral("Server Name = ") + machine);
#ifdef Q_OS_WIN
    // This computer's clock follows the server machine's.
    const QStringList command = clockCommand(machine, ComputerName());
    if (!command.isEmpty())
        QProcess::startDetached(command.first(), command.mid(1));
#endif
    LogConnection(state, QStringLiteral("Time verified"));
    return true;
}

} // namespace

bool ReadDatabaseSettings(DbContext& state, bool* quit)
{
    bool configurationRan = false;
    return readDatabaseSettings(state, quit, &configurationRan);
}

bool DatabaseExists(DbContext& state, QString* error)
{
    Database& db = databaseOf(state);
    // Names are compared trimmed and case-insensitively; an empty name is reported as missing with
    // no error, so OpenDatabase treats it as not found.
    const QString wanted = db.settings().DBName.trimmed().toUpper();
    if (wanted.isEmpty())
        return false;
    bool ok = false;
    QString why;
    const QStringList names = db.dialect().userDatabases(db.settings(), &ok, &why);
    if (!ok) {
        // error is set only when the server's database list could not be read, never when the name
        // is simply absent.
        if (error)
            *error = why.isEmpty() ? QStringLiteral("The server cannot be reached.") : why;
        return false;
    }
    for (const QString& name : names)
        if (name.toUpper() == wanted)
            return true;
    return false;
}

bool OpenDatabase(DbContext& state)
{
    Database& db = databaseOf(state);
    // At least 7 tables are expected.
    db.tableCount = qMax<short>(db.tableCount, 7);
    // The configuration program runs at most once per start: after it, what is still
    // missing is reported.
    bool configurationRan = false;
    for (;;) {
        bool quit = false;
        readDatabaseSettings(state, &quit, &configurationRan);
        // Here only quit ends the loop; otherwise the existence check decides.
        if (quit)
            return false;
        QString error;
        if (DatabaseExists(state, &error))
            return true;
        // A server whose databases cannot be listed ends the start with the error, without
        // offering configuration.
        if (!error.isEmpty()) {
            state.dialogs->message(QStringLiteral("Database Error\r") + error);
            return false;
        }
        LogConnection(state, QStringLiteral("Database Create"));
        if (!configurationRan && !state.dialogs->unattended()) {
            configurationRan = true;
            // After the configuration has run, the settings are read again from the top. If it
            // cannot start, or has already run, the not-found message ends the start.
            if (StartDatabaseConfiguration(state))
                continue;
        }
        state.dialogs->message(databaseNotFoundMessage(state), {}, MessageIcon::Critical);
        return false;
    }
}

} // namespace zol
