#pragma once

#include "payroll/custom_layout.h"
#include "platform/currency.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zol {

struct PayrollContext;

// What a run did, for the unattended summary and the tests.
struct DeductionRunSummary {
    bool ok = false;            // true when the run did its work (postings may still have failed)
    QString error;
    int deductions = 0;
    int employeesPosted = 0;
    int postingsFailed = 0;
    Currency total;
    QString markerBefore;
    QString markerAfter;
    QString exportFile;         // the file lines were appended to; empty when none
    QString logFile;            // empty when nothing was logged
    QString firstInvoice;       // of the payments posted
    QString lastInvoice;
    QStringList postingErrors;  // one per employee whose balance was not cleared
    QString startKey;           // "yyyymmdd" of the sale behind the marker, for the report's range
    QString recovered;          // what finishing an earlier run cut short did; empty when none
    QStringList warnings;       // things the administrator should look at; the run still counts
    QList<QPair<QString, qint64>> phases;  // where the time went: phase name, milliseconds
};

using ReportRowSink = std::function<void(const QString& row)>;

// The deduction run of a single store: gathers every employee charge behind the marker,
// writes the export file, posts one payment per employee group, logs the run to
// "PayRoll.log" and moves the marker. The report rows go to addReportRow.
// Every charge is deducted exactly once whatever happens: the run holds the store's payroll
// job lock, first finishes a run that an earlier job left unfinished, and records its plan
// in the run journal before its first effect, so that a run cut short anywhere (a kill, a
// full disk, the database gone) is finished by the next one. Before it records anything it
// makes sure the export file, the log and ZOL.INI can be written.
DeductionRunSummary RunDeductions(PayrollContext& state, const ReportRowSink& addReportRow,
                                  const std::optional<CustomLayout>& layout);

// The run log's path: "PayRoll.log" in the data folder.
QString payrollLogPath(const PayrollContext& state);

} // namespace zol
