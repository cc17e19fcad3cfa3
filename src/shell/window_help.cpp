/*
 * Builds the Payroll window's help from the current state: fixed paragraphs on import, export and
 * keys, then the file locations derived from the data folder and the payroll settings. The
 * paragraphs are separated by blank lines and joined with newlines.
 */
#include "shell/window_help.h"

#include "payroll/deduction_run.h"
#include "payroll/export_file.h"
#include "platform/paths.h"
#include "shell/program_state.h"

#include <QStringList>

namespace zol {

QString payrollWindowHelp(const ProgramState& state)
{
    // Works on a copy so the export file name can be settled without changing state.payroll, which
    // is const here.
    PayrollSettings settings = state.payroll;
    settlePayrollFileName(settings);
    // An empty path means these settings write no export file, and the list says "none" for it.
    const QString exportFile = chooseExportTarget(settings).path;
    // Taken from the unsettled settings; the employee file and the PDF reports are both shown in
    // this folder.
    const QString exportFolder = state.payroll.exportPath;

    QStringList lines{
        QStringLiteral("Payroll deductions for the store's employee charge accounts."),
        QString(),
        QStringLiteral("Import from Payroll: brings the payroll system's employee file into the accounts. "
                       "New employees get an account, known ones have their name and credit limit "
                       "refreshed, and employee accounts no longer in the file are marked deleted."),
        QString(),
        QStringLiteral("Export Payroll Deductions: writes the employees' account charges since the last "
                       "run to the payroll export file, posts a matching payment to each account, logs "
                       "the run and makes the deduction report. Scheduled, it runs as \"zolpayroll E\" "
                       "(and the import as \"zolpayroll I\")."),
        QString(),
        QStringLiteral("Keys: F1 this help; Esc closes the window and ends the program. In the import "
                       "window F10 imports the selected files and Esc closes it."),
        QString(),
        QStringLiteral("Files:"),
        QStringLiteral("  Data folder: %1").arg(state.dataPath),
        QStringLiteral("  Settings: %1, section PAYROLL").arg(joinPath(state.dataPath, QStringLiteral("ZOL.INI"))),
        QStringLiteral("  Employee file: %1").arg(joinPath(exportFolder, QStringLiteral("qcemps.csv"))),
        QStringLiteral("  Export file: %1").arg(exportFile.isEmpty() ? QStringLiteral("none (no export file is "
                                                                                      "written with these settings)")
                                                                     : exportFile),
        QStringLiteral("  Run log: %1").arg(payrollLogPath(state)),
        QStringLiteral("  Reports: \"Payroll Deductions <date> <time>.pdf\" in %1").arg(exportFolder),
    };
    // The empty QString entries become the blank lines between paragraphs.
    return lines.join(u'\n');
}

} // namespace zol
