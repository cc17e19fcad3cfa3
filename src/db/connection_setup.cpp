/*
 * Holds the logic behind the database connection window. checkConnection tries a login once and
 * turns each way it can fail into one sentence; ConnectionSetup keeps the login being edited, says
 * which fields apply to its provider, tests it through checkConnection and writes it back. A
 * window calls load, changes `settings`, then test or save; the store given at construction is the
 * one both load and save use.
 */
#include "db/connection_setup.h"

#include "db/database.h"

#include <QSqlDatabase>

namespace zol {

// Checks run from cheapest to dearest: blank fields, the Qt driver, the dialect's reason a
// database is missing, then a real connect.
ConnectionCheck checkConnection(const ConnectionSettings& settings, Dialogs& dialogs)
{
    const bool sqlite = settings.provider == Provider::Sqlite;
    if (settings.Server.trimmed().isEmpty())
        return {false, sqlite ? QStringLiteral("Not connected: no folder is given.")
                              : QStringLiteral("Not connected: no server is given.")};
    if (settings.DBName.trimmed().isEmpty())
        return {false, QStringLiteral("Not connected: no database name is given.")};
    // A local Database; its destructor disconnects, so early returns leave no connection open.
    Database db(dialogs, settings);
    const QString where = describeDatabase(settings);
    if (!QSqlDatabase::isDriverAvailable(db.dialect().driverName()))
        return {false, QStringLiteral("Not connected to %1: the Qt database driver %2 is not installed.")
                           .arg(where, db.dialect().driverName())};
    // An empty reason means the dialect found nothing missing and the connect is tried.
    const QString missing = db.dialect().missingDatabaseReason(settings, settings.DBName.trimmed());
    if (!missing.isEmpty())
        return {false, QStringLiteral("Not connected to %1: %2").arg(where, missing)};
    if (!db.ConnectDatabase()) {
        // Drivers break their text over indented lines; the window shows one sentence.
        const QString why = withoutPassword(db.lastError().text.simplified(), settings.Password);
        return {false, QStringLiteral("Not connected to %1: %2").arg(where, why)};
    }
    db.disconnect();
    return {true, QStringLiteral("Connected to %1.").arg(where)};
}

ConnectionSetup::ConnectionSetup(UserSettings store) : store_(std::move(store)) {}

QList<Provider> ConnectionSetup::providers()
{
    // The order the window lists them in.
    return {Provider::Sqlite, Provider::Postgres, Provider::SqlServer};
}

void ConnectionSetup::load()
{
    settings = ConnectionSettings::read(store_);
}

bool ConnectionSetup::loginApplies() const
{
    return settings.provider != Provider::Sqlite;
}

QString ConnectionSetup::serverCaption() const
{
    return settings.provider == Provider::Sqlite ? QStringLiteral("Folder") : QStringLiteral("Server");
}

QString ConnectionSetup::serverHint() const
{
    switch (settings.provider) {
    case Provider::Sqlite:
        return QStringLiteral("the folder that holds <database>.sqlite");
    case Provider::Postgres:
        return QStringLiteral("host or host:port");
    case Provider::SqlServer:
        break;
    }
    return QStringLiteral("machine\\instance");
}

ConnectionCheck ConnectionSetup::test(Dialogs& dialogs) const
{
    // save trims the password too, so the test uses the same password that would be written;
    // checkConnection trims Server and DBName itself.
    ConnectionSettings trimmed = settings;
    trimmed.Password = trimmed.Password.trimmed();
    return checkConnection(trimmed, dialogs);
}

QString ConnectionSetup::save()
{
    // The same blank-field checks as checkConnection, so nothing is written that is sure to fail
    // for want of a server or name.
    if (settings.Server.trimmed().isEmpty())
        return settings.provider == Provider::Sqlite ? QStringLiteral("Give the folder of the database.")
                                                     : QStringLiteral("Give the database server.");
    if (settings.DBName.trimmed().isEmpty())
        return QStringLiteral("Give the database name.");
    // Password is always among the keys, so saveDatabaseKeys restricts the store to its owner on
    // every save; UserName and Password are written for SQLite too.
    return saveDatabaseKeys(store_, {
                                        {QStringLiteral("Provider"), providerName(settings.provider)},
                                        {QStringLiteral("Server"), settings.Server.trimmed()},
                                        {QStringLiteral("DBName"), settings.DBName.trimmed()},
                                        {QStringLiteral("UserName"), settings.UserName.trimmed()},
                                        {QStringLiteral("Password"), settings.Password.trimmed()},
                                    });
}

} // namespace zol
