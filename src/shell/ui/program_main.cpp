#include "shell/ui/program_main.h"

#include "config/ui/frm_sm_datapath2.h"
#include "config/ui/safe_dialog.h"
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

namespace zol {

int RunProgram(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine commandLine = parseCommandLine(arguments);
    if (!commandLine.unknownOption.isEmpty() && !commandLine.help) {
        std::fprintf(stderr, "zolpayroll: unknown option %s\n\n", commandLine.unknownOption.toLocal8Bit().constData());
        std::fputs(commandLineHelp().toLocal8Bit().constData(), stderr);
        return ExitUsage;
    }
    if (commandLine.help) {
        std::fputs(commandLineHelp().toLocal8Bit().constData(), stdout);
        return ExitOk;
    }
    if (commandLine.version) {
        std::printf("zolpayroll %s\n", ZOL_VERSION);
        return ExitOk;
    }

    // The scheduled jobs never need a display.
    const bool unattended = commandLine.mode != StartMode::Interactive;
    if (unattended && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a display Qt would abort on its platform plugin: say what to do instead.
    if (!unattended && !hasDesktopSession(QProcessEnvironment::systemEnvironment())) {
        std::fprintf(stderr, "%s\n", noDesktopSessionMessage().toLocal8Bit().constData());
        return ExitStartFailed;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zolpayroll"));
    QApplication::setApplicationVersion(QStringLiteral(ZOL_VERSION));

    UnattendedDialogs unattendedDialogs;
    QtDialogs windowDialogs;
    Dialogs& dialogs = unattended ? static_cast<Dialogs&>(unattendedDialogs)
                                       : static_cast<Dialogs&>(windowDialogs);
    ProgramState state(dialogs);
    if (!unattended) {
        installDataPathWindow(state);
        state.showSafeDialog = [](const QString& text) { return SafeDialog::ask(text); };
    }
    // What a scheduled job tells the administrator also goes to the run log, once the data
    // folder is known, so a failed night can be read there the next morning.
    unattendedDialogs.setExtraSink([&state](const QString& line) {
        if (!state.dataPath.isEmpty())
            appendTextLines(payrollLogPath(state),
                                 {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm ")) + line});
    });
    return RunStartup(state, commandLine, frontEndSteps());
}

} // namespace zol
