/*
 * Implements the set, show and check subcommands over the per-user settings store. set parses
 * options into a map keyed by setting name, checks the provider, can read a password, and passes
 * the map to saveDatabaseKeys. show and check read a ConnectionSettings from a new UserSettings
 * and either print it or try to open the database. Each returns the exit status: 0 on success, 64
 * for usage errors, 1 for other failures.
 */
#include "dbconfig_settings.h"

#include "db/connection_settings.h"
#include "db/connection_setup.h"
#include "platform/unattended_dialogs.h"
#include "platform/user_settings.h"

#include <QFile>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#ifndef Q_OS_WIN
#include <termios.h>
#include <unistd.h>
#endif

namespace zol {

namespace {

// The DATAPATH key lives in this section; show reads it directly because ConnectionSettings does
// not carry it.
const QString kSection = QStringLiteral("DATABASE");

void say(const QString& text, FILE* to = stdout)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), to);
}

// Returns the status so callers can write return fail(...).
int fail(const QString& text, int status = 1)
{
    say(QStringLiteral("zol-dbconfig: ") + text, stderr);
    return status;
}

// Reads one line from standard input, returning nullopt at end of input. A trailing carriage
// return is dropped, so "abc\r" yields "abc".
std::optional<QString> readLine(bool echo)
{
#ifndef Q_OS_WIN
    termios saved{};
    // Echo is switched off only if hiding was asked for, stdin is a terminal and its mode could be
    // saved; piped input is read as is. The newline printed after restoring replaces the unechoed
    // Enter.
    const bool tty = !echo && ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (tty) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
#endif
    std::string line;
    const bool got = static_cast<bool>(std::getline(std::cin, line));
#ifndef Q_OS_WIN
    if (tty) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
#endif
    if (!got)
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromLocal8Bit(line.c_str());
}

} // namespace

const char* settingsCommandsUsage()
{
    return "       zol-dbconfig set [--provider sqlite|postgres|sqloledb] [--server S] [--dbname D]\n"
           "                        [--user U] [--password-stdin | --ask-password] [--datapath DIR]\n"
           "       zol-dbconfig show                  the settings, password masked\n"
           "       zol-dbconfig check                 open the configured database: OK or the error\n";
}

// Each value option maps to a setting key in valueOptions. A repeated option overwrites the
// earlier value, so "--server a --server b" stores b.
int RunSetCommand(const QStringList& arguments)
{
    static const std::map<QString, QString> valueOptions{
        {QStringLiteral("--provider"), QStringLiteral("Provider")},
        {QStringLiteral("--server"), QStringLiteral("Server")},
        {QStringLiteral("--dbname"), QStringLiteral("DBName")},
        {QStringLiteral("--user"), QStringLiteral("UserName")},
        {QStringLiteral("--datapath"), QStringLiteral("DATAPATH")},
    };
    std::map<QString, QString> values;
    bool passwordFromStdin = false;
    bool askPassword = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--password-stdin")) {
            passwordFromStdin = true;
        } else if (a == QLatin1String("--ask-password")) {
            askPassword = true;
        } else if (a.startsWith(QLatin1String("--password"))) {
            // Any other option beginning with --password, such as --password=x, is refused with 64
            // before anything is written.
            return fail(QStringLiteral("a password on the command line can be read by other users; use "
                                       "--password-stdin or --ask-password"),
                        64);
        } else if (valueOptions.count(a) && i + 1 < arguments.size()) {
            // This branch is reached only when a value follows the option. A trailing "--server"
            // with nothing after it falls through to the error below.
            values[valueOptions.at(a)] = arguments[++i];
        } else {
            return fail(QStringLiteral("unknown or incomplete option \"%1\"").arg(a), 64);
        }
    }
    if (values.count(QStringLiteral("Provider"))) {
        bool known = false;
        // Only the known flag is used, so an unknown provider is rejected before anything is
        // saved.
        providerFromName(values[QStringLiteral("Provider")], &known);
        if (!known)
            return fail(QStringLiteral("unknown provider \"%1\" (sqlite, postgres or sqloledb)")
                            .arg(values[QStringLiteral("Provider")]),
                        64);
    }
    if (passwordFromStdin || askPassword) {
        if (askPassword)
            std::fputs("Password: ", stderr);
        // --ask-password reads without echo after a prompt on stderr. --password-stdin alone reads
        // with echo, and the result is trimmed of surrounding spaces.
        const std::optional<QString> password = readLine(!askPassword);
        if (!password)
            return fail(QStringLiteral("no password given"), 64);
        values[QStringLiteral("Password")] = password->trimmed();
    }
    // This happens only when no option was given, because every accepted option adds an entry.
    if (values.empty())
        return fail(QStringLiteral("nothing to set"), 64);

    UserSettings store;
    const QString failed = saveDatabaseKeys(store, values);
    if (!failed.isEmpty())
        return fail(failed);
    say(QStringLiteral("Saved in %1").arg(store.location(suiteApplication())));
    return 0;
}

int RunShowCommand(const QStringList& arguments)
{
    if (!arguments.isEmpty())
        return fail(QStringLiteral("show takes no arguments"), 64);
    const UserSettings store;
    const ConnectionSettings s = ConnectionSettings::read(store);
    say(QStringLiteral("Settings:  %1").arg(store.location(suiteApplication())));
    say(QStringLiteral("Provider:  %1").arg(providerName(s.provider)));
    say(QStringLiteral("Server:    %1").arg(s.Server));
    say(QStringLiteral("DBName:    %1").arg(s.DBName));
    say(QStringLiteral("UserName:  %1").arg(s.UserName));
    say(QStringLiteral("Password:  %1").arg(maskedPassword(s.Password)));
    // DATAPATH is read straight from the store under kSection.
    say(QStringLiteral("DATAPATH:  %1").arg(store.get(suiteApplication(), kSection, QStringLiteral("DATAPATH"))));
    return 0;
}

int RunCheckCommand(const QStringList& arguments)
{
    if (!arguments.isEmpty())
        return fail(QStringLiteral("check takes no arguments"), 64);
    const ConnectionSettings s = ConnectionSettings::read(UserSettings());
    // Blank Server or DBName fails with status 1 before any connection is tried.
    if (s.Server.trimmed().isEmpty())
        return fail(QStringLiteral("no Server is set; use zol-dbconfig set"));
    if (s.DBName.trimmed().isEmpty())
        return fail(QStringLiteral("no DBName is set; use zol-dbconfig set"));
    UnattendedDialogs dialogs;
    const ConnectionCheck check = checkConnection(s, dialogs);
    if (!check.connected)
        return fail(check.text);
    say(QStringLiteral("OK: %1 on %2 (%3)").arg(s.DBName, s.Server, providerName(s.provider)));
    return 0;
}

} // namespace zol
