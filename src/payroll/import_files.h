#pragma once

#include "payroll/employee_import.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zol {

struct PayrollContext;
struct PayrollSettings;

// The payroll employee files offered for import: the "*.csv" files of the export folder,
// sorted by name, less those named in leaveOut (compared without regard to case).
QStringList importCandidates(const QString& exportFolder, const QStringList& leaveOut = {});
// The names of the files this program exports into the export folder: "Deductions.csv" and
// the PayRollFile setting (with the extension a run gives it). Importing one of them reads
// deductions as employees, so the import window does not offer them.
QStringList programExportFiles(const PayrollSettings& settings);
// The file the payroll system exports by default: the export folder's "qcemps.csv".
QString defaultImportFile(const QString& exportFolder);

struct FileImportResult {
    QString file;
    ImportSummary summary;
};

// Imports each chosen file of the folder in turn; a file that fails says so and the next
// one still runs.
QList<FileImportResult> importSelectedFiles(PayrollContext& state, const QString& exportFolder,
                                            const QStringList& fileNames);

} // namespace zol
