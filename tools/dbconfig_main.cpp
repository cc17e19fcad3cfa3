// zol-dbconfig: writes the database and data-folder keys of the per-user settings store and
// builds the demo store. One file per subcommand; this one only dispatches.
#include "dbconfig_settings.h"
#include "dbconfig_window.h"
#include "demo_store.h"
#include "platform/user_settings.h"
#include "shell/command_line.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <cstdio>
#include <string_view>

namespace {

constexpr int kUsageError = 64;

void usage(FILE* to)
{
    std::fputs("usage: zol-dbconfig demo DIR      build the demo store in DIR and point the per-user settings at it\n",
               to);
    std::fputs(zol::settingsCommandsUsage(), to);
    std::fputs("       zol-dbconfig [window]          the database connection window (needs a desktop session)\n", to);
    std::fputs("       zol-dbconfig --help | --version\n", to);
}

// Without the per-user file "show" prints only defaults: say so, or they pass for settings.
void noteMissingSettingsFile()
{
#ifndef Q_OS_WIN
    const QString file = zol::UserSettings().location(zol::suiteApplication());
    if (!QFileInfo::exists(file))
        std::printf("No per-user settings file %s: the values below are the defaults "
                    "(zol-dbconfig set writes the file).\n",
                    file.toLocal8Bit().constData());
#endif
}

// Started bare from a desktop (or with "window"), the program is the database connection
// window; started bare from a terminal without a display, or where Qt draws nowhere, it
// prints its usage as it always has.
int runWindow(int argc, char* argv[], bool asked)
{
    if (!zol::hasDesktopSession(QProcessEnvironment::systemEnvironment())) {
        if (!asked) {
            usage(stderr);
            return kUsageError;
        }
        std::fputs("zol-dbconfig: the window needs a desktop session (no DISPLAY or WAYLAND_DISPLAY is set); "
                   "use zol-dbconfig set instead.\n",
                   stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zol-dbconfig"));
    const QString platform = QGuiApplication::platformName();
    if (!asked && (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))) {
        usage(stderr);
        return kUsageError;
    }
    return zol::RunWindowCommand();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 1 || (argc == 2 && std::string_view(argv[1]) == "window"))
        return runWindow(argc, argv, argc == 2);
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.first() == QLatin1String("--help") || arguments.first() == QLatin1String("-h")) {
        usage(stdout);
        return 0;
    }
    if (arguments.first() == QLatin1String("--version")) {
        std::printf("zol-dbconfig %s\n", ZOL_VERSION);
        return 0;
    }
    const QString command = arguments.takeFirst();
    if (command == QLatin1String("demo"))
        return zol::RunDemoCommand(arguments);
    if (command == QLatin1String("set"))
        return zol::RunSetCommand(arguments);
    if (command == QLatin1String("show")) {
        if (arguments.isEmpty())
            noteMissingSettingsFile();
        return zol::RunShowCommand(arguments);
    }
    if (command == QLatin1String("check"))
        return zol::RunCheckCommand(arguments);
    std::fprintf(stderr, "zol-dbconfig: unknown command \"%s\"\n", command.toLocal8Bit().constData());
    usage(stderr);
    return kUsageError;
}
