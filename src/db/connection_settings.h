#pragma once

#include <QString>
#include <map>

namespace zol {

class UserSettings;

// Which database the store lives on. The per-user key "Provider" of section "DATABASE"
// chooses it: "sqlite", "postgres", or "sqloledb" / no value for SQL Server.
enum class Provider { SqlServer, Sqlite, Postgres };

// Provider from the stored key (case-insensitive); nullopt-like: ok false for an unknown name.
Provider providerFromName(const QString& name, bool* ok = nullptr);
QString providerName(Provider provider);
// The provider as a person reads it: "SQLite", "PostgreSQL", "SQL Server".
QString providerCaption(Provider provider);

// The database login of the per-user store (application "ZOL Settings", section "DATABASE").
struct ConnectionSettings {
    Provider provider = Provider::SqlServer;
    QString DBName;
    QString Server;       // SQL Server: instance; postgres: "host" or "host:port"; sqlite: a folder
    QString UserName = QStringLiteral("sa");
    QString Password;     // trimmed of blanks
    QString odbcDriver;   // SQL Server only: ODBC driver name; empty: the platform's default

    // Reads every key; missing values read as empty text, "UserName" as "sa".
    static ConnectionSettings read(const UserSettings& store);
};

// A password as it may be shown or logged: never the real one.
QString maskedPassword(const QString& password);
// `text` with every occurrence of the password masked, for a driver's error text that might
// echo the login back.
QString withoutPassword(const QString& text, const QString& password);

// Which database the settings name, for messages: database "store" on server "host:5432"
// (PostgreSQL), or in folder "..." for SQLite. Never the password.
QString describeDatabase(const ConnectionSettings& settings);

// Writes keys of section "DATABASE" of the per-user store (Provider, Server, DBName,
// UserName, Password, DATAPATH), as `zol-dbconfig set` and the database window do. Before a
// Password is written the store is made readable by its owner only. Empty on success, else
// why (the password never in it).
QString saveDatabaseKeys(UserSettings& store, const std::map<QString, QString>& values);

// The ODBC connection string for SQL Server: driver, server, database and login, every
// value wrapped in braces so a ";" or "=" inside cannot start another attribute.
QString sqlServerConnectionString(const ConnectionSettings& settings, const QString& database);

// The file of a SQLite store: <Server>/<DBName>.sqlite.
QString sqliteDatabaseFile(const QString& folder, const QString& dbName);

} // namespace zol
