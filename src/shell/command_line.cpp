#include "shell/command_line.h"

namespace zol {

QString GetKeywordValue(const QString& text, const QString& keyword, const QString& delimiter)
{
    const qsizetype at = text.indexOf(keyword, 0, Qt::CaseSensitive);
    if (at < 0 || keyword.isEmpty())
        return {};
    const qsizetype start = at + keyword.size();
    if (start >= text.size())
        return {};
    qsizetype end = delimiter.isEmpty() ? -1 : text.indexOf(delimiter, start, Qt::CaseSensitive);
    if (end < 0)
        end = text.size();
    QString value = text.mid(start, end - start);
    while (!value.isEmpty() && value.back() == u' ')
        value.chop(1);
    return value;
}

CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    line.text = arguments.join(QLatin1Char(' '));
    if (line.text == QLatin1String("--help") || line.text == QLatin1String("-h")) {
        line.help = true;
        return line;
    }
    if (line.text == QLatin1String("--version")) {
        line.version = true;
        return line;
    }
    if (line.text == QLatin1String("I"))
        line.mode = StartMode::Import;
    else if (line.text == QLatin1String("E"))
        line.mode = StartMode::Export;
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
        "E and I never wait for a person: messages go to stderr, questions get their safe\n"
        "answer, and the exit status is 0 only when the job ran.\n"
        "\n"
        "The data folder and the database come from the per-user settings store\n"
        "(\"ZOL Settings\", section DATABASE); zol-dbconfig writes them. The payroll settings\n"
        "are the PAYROLL section of ZOL.INI in the data folder.\n");
}

} // namespace zol
