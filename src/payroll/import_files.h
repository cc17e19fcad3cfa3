#pragma once

#include "payroll/employee_import.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zol {

struct ProgramState;

// The payroll employee files offered for import: the "*.csv" files of the export folder,
// sorted by name.
QStringList importCandidates(const QString& exportFolder);
// The file the payroll system exports by default: the export folder's "qcemps.csv".
QString defaultImportFile(const QString& exportFolder);

struct FileImportResult {
    QString file;
    ImportSummary summary;
};

// Imports each chosen file of the folder in turn; a file that fails says so and the next
// one still runs.
QList<FileImportResult> importSelectedFiles(ProgramState& state, const QString& exportFolder,
                                            const QStringList& fileNames);

} // namespace zol
