/*
 * Runs the unattended import. RunImportJob calls ImportEmployees, then either reports the failure
 * through the dialogs or prints importSummaryText to stdout.
 */
#include "payroll/import_job.h"

#include "payroll/employee_import.h"
#include "payroll/payroll_context.h"

#include <cstdio>

namespace zol {

QString importSummaryText(const QString& importFile, const ImportSummary& summary)
{
    QString text = QStringLiteral("Employee import from %1\n").arg(importFile);
    text += QStringLiteral("  employee lines read: %1\n").arg(summary.linesRead);
    text += QStringLiteral("  accounts added:      %1\n").arg(summary.added);
    // restored counts a subset of updated, so it is shown in parentheses rather than added.
    text += QStringLiteral("  accounts updated:    %1 (restored from deleted: %2)\n").arg(summary.updated).arg(summary.restored);
    text += QStringLiteral("  leavers marked \"D\":  %1\n").arg(summary.markedDeleted);
    text += QStringLiteral("  lines skipped:       %1\n").arg(summary.skipped);
    // The skip reasons are indented under the counts, one per skipped line.
    for (const QString& reason : summary.skippedReasons)
        text += QStringLiteral("    %1\n").arg(reason);
    return text;
}

bool RunImportJob(PayrollContext& state, const QString& importFile)
{
    const ImportSummary summary = ImportEmployees(state, importFile);
    // On failure nothing goes to stdout; the error goes to the dialogs only.
    if (!summary.ok) {
        state.dialogs->message(summary.error, QStringLiteral("Import"));
        return false;
    }
    std::fputs(importSummaryText(importFile, summary).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    return true;
}

} // namespace zol
