#include "payroll/deduction_run.h"
#include "platform/text_file.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/unattended_dialogs.h"
#include "shell/command_line.h"
#include "shell/program_state.h"
#include "shell/startup.h"
#include "shell/ui/front_end.h"

#include <QApplication>
#include <QDateTime>
#include <QProcessEnvironment>
#include <cstdio>

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const zol::CommandLine commandLine = zol::parseCommandLine(arguments);
    if (!commandLine.unknownOption.isEmpty() && !commandLine.help) {
        std::fprintf(stderr, "zolpayroll: unknown option %s\n\n", commandLine.unknownOption.toLocal8Bit().constData());
        std::fputs(zol::commandLineHelp().toLocal8Bit().constData(), stderr);
        return zol::ExitUsage;
    }
    if (commandLine.help) {
        std::fputs(zol::commandLineHelp().toLocal8Bit().constData(), stdout);
        return zol::ExitOk;
    }
    if (commandLine.version) {
        std::printf("zolpayroll %s\n", ZOL_VERSION);
        return zol::ExitOk;
    }

    // The scheduled jobs never need a display.
    const bool unattended = commandLine.mode != zol::StartMode::Interactive;
    if (unattended && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a display Qt would abort on its platform plugin: say what to do instead.
    if (!unattended && !zol::hasDesktopSession(QProcessEnvironment::systemEnvironment())) {
        std::fprintf(stderr, "%s\n", zol::noDesktopSessionMessage().toLocal8Bit().constData());
        return zol::ExitStartFailed;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zolpayroll"));
    QApplication::setApplicationVersion(QStringLiteral(ZOL_VERSION));

    zol::UnattendedDialogs unattendedDialogs;
    zol::QtDialogs windowDialogs;
    zol::Dialogs& dialogs = unattended ? static_cast<zol::Dialogs&>(unattendedDialogs)
                                       : static_cast<zol::Dialogs&>(windowDialogs);
    zol::ProgramState state(dialogs);
    // What a scheduled job tells the administrator also goes to the run log, once the data
    // folder is known, so a failed night can be read there the next morning.
    unattendedDialogs.setExtraSink([&state](const QString& line) {
        if (!state.dataPath.isEmpty())
            zol::appendTextLines(zol::payrollLogPath(state),
                                 {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm ")) + line});
    });
    return zol::RunStartup(state, commandLine, zol::frontEndSteps());
}
