/*
 * Turns the program's arguments into a CommandLine and supplies the texts that start-up prints.
 * Dash options are checked first. When help, version or an unknown option is found, parsing stops
 * there, leaving the mode Interactive and no user code or path. Otherwise the whole joined text,
 * not the single arguments, decides the mode and carries the SCODE= and PATH= values, so a path
 * split into several arguments at its blanks comes back together. hasDesktopSession and its
 * message let the caller refuse an interactive start when no window could be shown.
 */
#include "shell/command_line.h"

#include "platform/keyword_value.h"

namespace zol {

CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    // For example, the arguments "SCODE=AB|PATH=/data/my" and "store" give the text
    // "SCODE=AB|PATH=/data/my store".
    line.text = arguments.join(QLatin1Char(' '));
    for (const QString& argument : arguments) {
        // Only exact matches count. Only the first unknown dash argument is kept, and help and
        // version are still found after it.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            line.help = true;
        else if (argument == QLatin1String("--version"))
            line.version = true;
        else if (argument.startsWith(QLatin1Char('-')) && line.unknownOption.isEmpty())
            line.unknownOption = argument;
    }
    // Any dash option ends parsing here, so a user code or data path in the same line is not read.
    if (line.help || line.version || !line.unknownOption.isEmpty())
        return line;
    // The mode is set only when the whole text is exactly "I" or "E". "i", "I E" or "I" together
    // with SCODE= all stay Interactive.
    if (line.text == QLatin1String("I"))
        line.mode = StartMode::Import;
    else if (line.text == QLatin1String("E"))
        line.mode = StartMode::Export;
    // Both values are read from the joined text, with "|" as the end marker passed along. For
    // "SCODE=AB|PATH=/d" the user code is the part after "SCODE=".
    line.userCode = GetKeywordValue(line.text, QStringLiteral("SCODE="), QStringLiteral("|"));
    line.dataPath = GetKeywordValue(line.text, QStringLiteral("PATH="), QStringLiteral("|"));
    return line;
}

QString commandLineHelp()
{
    return QStringLiteral(
        "Usage: zolpayroll [E | I | SCODE=<user code>|PATH=<data path>]\n"
        "\n"
        "Payroll deductions for the store's employee charge accounts.\n"
        "\n"
        "  (nothing)                      open the Payroll window\n"
        "  SCODE=<user>|PATH=<data path>  open the window for this user on this data folder\n"
        "                                 (as the suite's other programs start it)\n"
        "  E                              unattended export: deduct every employee charge since\n"
        "                                 the last run, write the payroll export file, post the\n"
        "                                 payments, log the run, save the report as a PDF\n"
        "  I                              unattended import of qcemps.csv from the payroll\n"
        "                                 export folder into the employee accounts\n"
        "  --help                         this text\n"
        "  --version                      the program's version\n"
        "\n"
        "E and I (capital letters) never wait for a person and need no display: messages go\n"
        "to stderr, questions get their safe answer, and the exit status is 0 when the job\n"
        "ran, 1 when it failed, 2 when the program could not start. The windows need a\n"
        "desktop session; without one an interactive start exits 2. An unknown option\n"
        "exits 64.\n"
        "\n"
        "The data folder and the database come from the per-user settings store\n"
        "(\"ZOL Settings\", section DATABASE); zol-dbconfig writes them. The payroll settings\n"
        "are the PAYROLL section of ZOL.INI in the data folder.\n");
}

bool hasDesktopSession(const QProcessEnvironment& environment)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // On these platforms the environment is not consulted.
    Q_UNUSED(environment);
    return true;
#else
    // Any one of these being non-empty is enough. QT_QPA_PLATFORM counts because a platform chosen
    // by hand may need no display, and a variable that is set but empty does not count.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!environment.value(QString::fromLatin1(name)).isEmpty())
            return true;
    return false;
#endif
}

QString noDesktopSessionMessage()
{
    return QStringLiteral("zolpayroll: the Payroll windows need a desktop session (no DISPLAY or WAYLAND_DISPLAY is "
                          "set); the nightly jobs run without one: zolpayroll E (export) and zolpayroll I (import).");
}

} // namespace zol
