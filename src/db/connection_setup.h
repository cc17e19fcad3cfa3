#pragma once

#include "db/connection_settings.h"
#include "platform/user_settings.h"

#include <QList>
#include <QString>

namespace zol {

class Dialogs;

// The outcome of trying a database login: whether it connected, and a plain sentence that
// says so or why not. The password is never in the text.
struct ConnectionCheck {
    bool connected = false;
    QString text;
};

// Opens `settings`' database once and closes it again. Creates nothing: a SQLite file that
// is not there is a failure, not a new store.
ConnectionCheck checkConnection(const ConnectionSettings& settings, Dialogs& dialogs);

// What the database connection window decides: the login it shows, which fields apply to
// the chosen provider, the test and the save. The window only copies its fields in and out.
class ConnectionSetup {
public:
    explicit ConnectionSetup(UserSettings store = UserSettings());

    // The providers offered, in the order shown.
    static QList<Provider> providers();

    // The login being edited; load() fills it from the per-user store.
    ConnectionSettings settings;
    void load();

    // A user name and password mean something (a SQLite store has no login).
    bool loginApplies() const;
    // The caption of the server field: "Folder" for SQLite, else "Server".
    QString serverCaption() const;
    // What the server field expects, as a placeholder.
    QString serverHint() const;

    ConnectionCheck test(Dialogs& dialogs) const;
    // Writes Provider, Server, DBName, UserName and Password as `zol-dbconfig set` does.
    // Empty on success, else why.
    QString save();

    const UserSettings& store() const { return store_; }

private:
    UserSettings store_;
};

} // namespace zol
