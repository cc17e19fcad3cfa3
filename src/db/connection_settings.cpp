/*
 * Turns the per-user "DATABASE" section into a ConnectionSettings value and back, and builds the
 * texts other code derives from it: provider names and captions, a masked password, a description
 * for messages, the SQL Server ODBC string and the SQLite file path. read and saveDatabaseKeys
 * both work on the suite's application name and the one section, so what one writes the other
 * finds. providerName gives back a name that providerFromName maps to the same provider.
 */
#include "db/connection_settings.h"

#include "platform/paths.h"
#include "platform/user_settings.h"

namespace zol {

namespace {

const QString kSection = QStringLiteral("DATABASE");

// An ODBC attribute value in braces; a "}" inside is doubled, as ODBC reads it.
QString braced(const QString& value)
{
    QString inner = value;
    // Example: "a}b" becomes "{a}}b}".
    inner.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + inner + QLatin1Char('}');
}

// Used only when the stored ODBCDriver value is blank.
QString defaultOdbcDriver()
{
#ifdef Q_OS_WIN
    return QStringLiteral("SQL Server");
#else
    return QStringLiteral("FreeTDS");
#endif
}

} // namespace

Provider providerFromName(const QString& name, bool* ok)
{
    // Trimming and lowercasing make " PostgreSQL " read the same as "postgres".
    const QString n = name.trimmed().toLower();
    if (ok)
        *ok = true;
    if (n == QLatin1String("sqlite"))
        return Provider::Sqlite;
    if (n == QLatin1String("postgres") || n == QLatin1String("postgresql"))
        return Provider::Postgres;
    // A store that never set Provider reads as SQL Server.
    if (n.isEmpty() || n == QLatin1String("sqloledb"))
        return Provider::SqlServer;
    // Unknown names also give SqlServer, so only `ok` tells them apart: "mysql" gives SqlServer
    // with ok false.
    if (ok)
        *ok = false;
    return Provider::SqlServer;
}

QString providerName(Provider provider)
{
    switch (provider) {
    case Provider::Sqlite:
        return QStringLiteral("sqlite");
    case Provider::Postgres:
        return QStringLiteral("postgres");
    case Provider::SqlServer:
        break;
    }
    // The return after the switch also covers a value outside the enum; "sqloledb" maps back to
    // SqlServer in providerFromName.
    return QStringLiteral("sqloledb");
}

QString providerCaption(Provider provider)
{
    switch (provider) {
    case Provider::Sqlite:
        return QStringLiteral("SQLite");
    case Provider::Postgres:
        return QStringLiteral("PostgreSQL");
    case Provider::SqlServer:
        break;
    }
    return QStringLiteral("SQL Server");
}

ConnectionSettings ConnectionSettings::read(const UserSettings& store)
{
    const QString app = suiteApplication();
    ConnectionSettings s;
    s.provider = providerFromName(store.get(app, kSection, QStringLiteral("Provider")));
    s.DBName = store.get(app, kSection, QStringLiteral("DBName"));
    s.Server = store.get(app, kSection, QStringLiteral("Server"));
    s.UserName = store.get(app, kSection, QStringLiteral("UserName"), QStringLiteral("sa"));
    // Only the password is trimmed here; callers trim Server and DBName where they use them.
    s.Password = store.get(app, kSection, QStringLiteral("Password")).trimmed();
    s.odbcDriver = store.get(app, kSection, QStringLiteral("ODBCDriver"));
    return s;
}

QString maskedPassword(const QString& password)
{
    // A fixed eight stars, so neither the password nor its length shows; "(none)" only says there
    // is none.
    return password.isEmpty() ? QStringLiteral("(none)") : QStringLiteral("********");
}

QString withoutPassword(const QString& text, const QString& password)
{
    // An empty password has nothing to mask.
    if (password.isEmpty())
        return text;
    QString cleaned = text;
    cleaned.replace(password, maskedPassword(password));
    return cleaned;
}

QString describeDatabase(const ConnectionSettings& settings)
{
    // For SQLite the Server value is a folder, so the wording changes. Example: DBName "store",
    // Server "host:5432", Postgres gives: database "store" on server "host:5432" (PostgreSQL).
    const bool folder = settings.provider == Provider::Sqlite;
    return QStringLiteral("database \"%1\" %2 \"%3\" (%4)")
        .arg(settings.DBName.trimmed(), folder ? QStringLiteral("in folder") : QStringLiteral("on server"),
             settings.Server.trimmed(), providerCaption(settings.provider));
}

QString saveDatabaseKeys(UserSettings& store, const std::map<QString, QString>& values)
{
    const QString app = suiteApplication();
    // The password is kept here: only its owner may read the file, from before it is written.
    if (values.count(QStringLiteral("Password")) && !store.restrictToOwner(app))
        return QStringLiteral("cannot make %1 readable by its owner only").arg(store.location(app));
    // The map visits keys in sorted order; a failed save stops the loop, leaving the keys before
    // it already written.
    for (const auto& [key, value] : values)
        if (!store.save(app, kSection, key, value))
            return QStringLiteral("cannot write %1").arg(store.location(app));
    return {};
}

QString sqlServerConnectionString(const ConnectionSettings& settings, const QString& database)
{
    const QString driver = settings.odbcDriver.trimmed().isEmpty() ? defaultOdbcDriver()
                                                                   : settings.odbcDriver.trimmed();
    // Example: driver "SQL Server", Server "pc\sql", database "store", user "sa", password "x"
    // give DRIVER={SQL Server};SERVER={pc\sql};DATABASE={store};UID={sa};PWD={x};
    QString text = QStringLiteral("DRIVER=") + braced(driver) + QStringLiteral(";SERVER=")
        + braced(settings.Server.trimmed()) + QStringLiteral(";DATABASE=") + braced(database)
        + QStringLiteral(";UID=") + braced(settings.UserName) + QStringLiteral(";PWD=")
        + braced(settings.Password) + QLatin1Char(';');
#ifndef Q_OS_WIN
    // FreeTDS speaks an old protocol version unless told; 7.4 is what current servers expect.
    if (driver.compare(QLatin1String("FreeTDS"), Qt::CaseInsensitive) == 0)
        text += QStringLiteral("TDS_Version=7.4;");
#endif
    return text;
}

QString sqliteDatabaseFile(const QString& folder, const QString& dbName)
{
    // Both parts are trimmed first: folder "/data " and name "store" give "/data" joined with
    // "store.sqlite".
    return joinPath(folder.trimmed(), dbName.trimmed() + QStringLiteral(".sqlite"));
}

} // namespace zol
