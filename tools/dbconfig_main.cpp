// zol-dbconfig: writes the database and data-folder keys of the per-user settings store and
// builds the demo store. One file per subcommand; this one only dispatches.
#include "dbconfig_settings.h"
#include "demo_store.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

void usage()
{
    std::fputs("usage: zol-dbconfig demo DIR      build the demo store in DIR and point the per-user settings at it\n",
               stderr);
    std::fputs(zol::settingsCommandsUsage(), stderr);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help")) {
        usage();
        return arguments.isEmpty() ? 64 : 0;
    }
    const QString command = arguments.takeFirst();
    if (command == QLatin1String("demo"))
        return zol::RunDemoCommand(arguments);
    if (command == QLatin1String("set"))
        return zol::RunSetCommand(arguments);
    if (command == QLatin1String("show"))
        return zol::RunShowCommand(arguments);
    if (command == QLatin1String("check"))
        return zol::RunCheckCommand(arguments);
    usage();
    return 64;
}
