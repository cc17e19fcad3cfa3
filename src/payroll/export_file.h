#pragma once

#include "payroll/deduction.h"

#include <QString>
#include <QStringList>

namespace zol {

struct PayrollSettings;

// Where the run's export lines go and how their fields are separated. An empty path means
// the run writes no export file.
struct ExportTarget {
    QString path;
    QString delimiter;
};

// The delimiter a FileDelimiter setting stands for: "0" "|", "1" ",", "2" TAB; any other
// value reads as 0.
QString delimiterFor(const QString& fileDelimiter);

// Adds the extension the delimiter implies (".txt" for 0 and 2, ".csv" for 1) to the
// PayRollFile setting itself when exporting and the name holds no ".", so the saved setting
// keeps it.
void settlePayrollFileName(PayrollSettings& settings);

// The export file in its folder. A name that begins with a separator ("\" as the suite
// writes it, or "/") is joined without a second one.
QString exportFilePath(const QString& folder, const QString& name);

// The file and delimiter of a run, from the payroll settings (after settlePayrollFileName).
ExportTarget chooseExportTarget(const PayrollSettings& settings);

// One field as written to the file: unchanged, unless it holds the delimiter, a double
// quote or a line break; then it is quoted CSV-style (quotes doubled) so the payroll system
// still reads the right number of fields.
QString exportField(const QString& value, const QString& delimiter);
QString joinExportFields(const QStringList& fields, const QString& delimiter);

// The detailed (Kronos) line: employee number, date and 24-hour time, amount "#0.00".
QString detailedExportLine(const Deduction& deduction, const QString& delimiter);

} // namespace zol
