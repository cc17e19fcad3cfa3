/*
 * Finds and imports the payroll system's employee files in the export folder. programExportFiles
 * gives the names this program writes there, which serve as importCandidates' leaveOut so
 * deductions are never offered as employees. importSelectedFiles runs ImportEmployees on each
 * chosen file.
 */
#include "payroll/import_files.h"

#include "payroll/export_file.h"
#include "platform/paths.h"
#include "payroll/payroll_context.h"

#include <QDir>
#include <QFileInfo>

namespace zol {

QStringList importCandidates(const QString& exportFolder, const QStringList& leaveOut)
{
    // Only plain files are listed, sorted by name without regard to case.
    QStringList names = QDir(exportFolder).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    names.removeIf([&leaveOut](const QString& name) { return leaveOut.contains(name, Qt::CaseInsensitive); });
    return names;
}

QStringList programExportFiles(const PayrollSettings& settings)
{
    // Works on a copy so the caller's settings keep their name. The copy gains the extension a run
    // would give it: "Payroll" with delimiter 1 becomes "Payroll.csv", matching the file on disk.
    PayrollSettings settled = settings;
    settlePayrollFileName(settled);
    QStringList names{QStringLiteral("Deductions.csv")};
    if (!settled.payrollFile.trimmed().isEmpty())
        names << QFileInfo(settled.payrollFile.trimmed()).fileName();
    return names;
}

QString defaultImportFile(const QString& exportFolder)
{
    return joinPath(exportFolder, QStringLiteral("qcemps.csv"));
}

QList<FileImportResult> importSelectedFiles(PayrollContext& state, const QString& exportFolder,
                                            const QStringList& fileNames)
{
    QList<FileImportResult> results;
    for (const QString& name : fileNames) {
        const QString path = joinPath(exportFolder, name);
        FileImportResult result{path, ImportEmployees(state, path)};
        // Each failure gets its own message. The loop goes on, and the failed result is still
        // returned.
        if (!result.summary.ok)
            state.dialogs->message(QStringLiteral("Import Unsuccessful ") + QLatin1Char('\n') + result.summary.error);
        results.append(result);
    }
    return results;
}

} // namespace zol
