#pragma once

#include <QString>

namespace zol {

struct PayrollContext;
struct ImportSummary;

// The unattended import ("I"): imports the file and prints a short summary on stdout.
bool RunImportJob(PayrollContext& state, const QString& importFile);

// The summary lines of an import, as the unattended job prints them.
QString importSummaryText(const QString& importFile, const ImportSummary& summary);

} // namespace zol
