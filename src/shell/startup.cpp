/*
 * Runs the program's start-up sequence, then the job the start mode asks for, and returns the
 * process exit status. The steps object supplies the database and window actions as optional
 * callbacks, so a missing one is either skipped or ends start-up with a not-available message.
 * Once the loading window is shown, it is hidden on every path out of the database steps. After a
 * table has been asked to open, tables are closed on each path that returns here, except the
 * interactive run.
 */
#include "shell/startup.h"

#include "config/data_path.h"
#include "platform/dates.h"
#include "platform/paths.h"
#include "shell/program_state.h"

#include <QDate>

namespace zol {

namespace {

void notAvailable(ProgramState& state, const QString& what)
{
    // Always a critical box titled Error, in any mode, including unattended runs.
    state.dialogs->message(what + QStringLiteral(" is not available in this build."),
                           QStringLiteral("Error"), MessageIcon::Critical);
}

void closeTables(ProgramState& state, const StartupSteps& steps)
{
    // A missing closeAllTables makes closing a no-op.
    if (steps.closeAllTables)
        steps.closeAllTables(state);
}

bool isTrainingPath(const ProgramState& state, const QString& path)
{
    // An empty path is never taken as the training folder.
    if (path.isEmpty())
        return false;
    // Compares without a trailing separator and in upper case, so "C:\Train\" and "c:\train"
    // match.
    return withoutTrailingSeparator(path).toUpper()
        == withoutTrailingSeparator(trainingFolder(state.userSettings)).toUpper();
}

} // namespace

int RunStartup(ProgramState& state, const CommandLine& commandLine, const StartupSteps& steps)
{
    // 1. Start mode, font, user code and data path from the command line.
    state.startMode = commandLine.mode;
    state.defaultFontName = QStringLiteral("Arial");
    state.userCode = commandLine.userCode;
    state.dataPath = commandLine.dataPath;

    // 2. Training mode, or the data path of the per-user store.
    if (isTrainingPath(state, state.dataPath)) {
        state.training = true;
        clsDataPath& dp = state.dataPathObject();
        dp.DataPath = state.dataPath;
        dp.StationPath = state.dataPath;
        dp.Station = state.userSettings.get(suiteApplication(), QStringLiteral("DATABASE"),
                                            QStringLiteral("STATION"));
        state.startMode = StartMode::Interactive;
    } else if (!DataPathOpen(state, 0)) {
        // Only an unattended run gets this message. An interactive start returns the same status
        // without it.
        if (state.dialogs->unattended())
            state.dialogs->message(QStringLiteral("No usable data path is set up. Run zol-dbconfig "
                                                  "or the suite's configuration to set one."),
                                   QStringLiteral("Path Not Found"), MessageIcon::Critical);
        return ExitStartFailed;
    }

    // 3, 4. The data path from here on, and the program folder.
    state.dataPath = withoutTrailingSeparator(state.dataPathObject().DataPath);
    // A program folder already set before start-up is kept; only an empty one is filled in.
    if (state.programFolder.isEmpty())
        state.programFolder = programFolder();

    // 5. The loading window.
    if (steps.showLoading)
        steps.showLoading(state);
    // Lets each exit path hide the loading window without checking whether hideLoading was
    // supplied.
    auto hideLoading = [&] {
        if (steps.hideLoading)
            steps.hideLoading(state);
    };

    // 6. Payroll settings (never stops start-up).
    ReadPayrollSettings(state);

    // 7. Training headings.
    if (state.training) {
        // The training headings replace the company name and clear the head-office flag, after the
        // settings are read.
        state.companyName = QStringLiteral("TESTING - Invalid");
        state.headOffice = false;
    }

    // 8. Database and tables.
    if (!steps.openTables) {
        // A build without openTables cannot start. The message is shown in every mode, and the
        // loading window is hidden first.
        notAvailable(state, QStringLiteral("The store database"));
        hideLoading();
        return ExitStartFailed;
    }
    // No closeTables here, since opening the database did not succeed.
    if (!steps.openTables(state)) {
        hideLoading();
        if (state.dialogs->unattended())
            state.dialogs->message(QStringLiteral("The store database could not be opened."),
                                   QStringLiteral("Error"), MessageIcon::Critical);
        return ExitStartFailed;
    }

    // 9. Tables 1 to 6.
    for (short table = 1; table <= 6; ++table) {
        // A missing openTable fails at table 1. A failure at any table closes through
        // closeAllTables before returning, so the tables opened so far are not left open.
        if (!steps.openTable || !steps.openTable(state, table)) {
            closeTables(state, steps);
            hideLoading();
            if (state.dialogs->unattended())
                state.dialogs->message(QStringLiteral("Table %1 of the store database could not be opened.")
                                           .arg(table),
                                       QStringLiteral("Error"), MessageIcon::Critical);
            return ExitStartFailed;
        }
    }

    // 10, 11.
    LoadTerms(state.terms, state.programFolder);
    // The loading window stays up until the terms are loaded, and LoadTerms' outcome does not stop
    // start-up.
    hideLoading();

    // 12. By start mode.
    switch (state.startMode) {
    // runInteractive's result becomes the exit status, and this path does not close the tables.
    case StartMode::Interactive:
        if (!steps.runInteractive) {
            notAvailable(state, QStringLiteral("The Payroll window"));
            closeTables(state, steps);
            return ExitStartFailed;
        }
        return steps.runInteractive(state);
    case StartMode::Import: {
        // The import always reads the fixed file name qcemps.csv in the payroll export folder.
        const QString file = joinPath(state.payroll.exportFolder(), QStringLiteral("qcemps.csv"));
        // A missing file is a failed job, not a failed start, since start-up itself succeeded. The
        // message is shown in every mode.
        if (!fileExists(file)) {
            state.dialogs->message(QStringLiteral("Import File not found ") + file);
            closeTables(state, steps);
            return ExitJobFailed;
        }
        if (!steps.runImport) {
            notAvailable(state, QStringLiteral("The employee import"));
            closeTables(state, steps);
            return ExitJobFailed;
        }
        const bool imported = steps.runImport(state, file);
        // The message appears only on failure, and the tables are closed whichever way the import
        // went.
        if (!imported)
            state.dialogs->message(QStringLiteral("Import Unsuccessful "));
        closeTables(state, steps);
        return imported ? ExitOk : ExitJobFailed;
    }
    case StartMode::Export: {
        // The end date is set to today before runExport reads it.
        state.exportEndDate = toYmd(QDate::currentDate());
        if (!steps.runExport) {
            notAvailable(state, QStringLiteral("The deduction export"));
            closeTables(state, steps);
            return ExitJobFailed;
        }
        const bool exported = steps.runExport(state);
        closeTables(state, steps);
        return exported ? ExitOk : ExitJobFailed;
    }
    }
    // Reached only when startMode holds a value that none of the cases handles.
    return ExitStartFailed;
}

void ShutdownProgram(ProgramState& state, const StartupSteps& steps)
{
    // Shutting down only closes the tables, and only when closeAllTables was supplied.
    closeTables(state, steps);
}

} // namespace zol
