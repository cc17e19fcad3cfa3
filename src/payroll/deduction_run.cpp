#include "payroll/deduction_run.h"

#include "config/profile_file.h"
#include "db/database.h"
#include "db/record_ops.h"
#include "payroll/account_lookup.h"
#include "payroll/custom_layout_line.h"
#include "payroll/deduction_gathering.h"
#include "payroll/deduction_report_rows.h"
#include "payroll/export_file.h"
#include "payroll/job_lock.h"
#include "payroll/run_execution.h"
#include "payroll/run_journal.h"
#include "platform/durable_file.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "reports/report_row_store.h"
#include "payroll/payroll_context.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSysInfo>
#include <utility>

namespace zol {

QString payrollLogPath(const PayrollContext& state)
{
    return joinPath(state.dataPath, QStringLiteral("PayRoll.log"));
}

namespace {

// ZOL.INI must take the new marker: checked before anything is done.
QString settingsFileProblem(const PayrollContext& state)
{
    const QString path = joinPath(state.dataPath, QStringLiteral("ZOL.INI"));
    if (!profileFileWritable(path))
        return QStringLiteral("The settings file %1 cannot be written, so the last-invoice marker could not "
                              "be moved").arg(path);
    return {};
}

// The length of a file the run appends to, opened (and created) now so that a file that
// cannot be written stops the run before it does anything.
qint64 appendableLength(const QString& path, QString& error)
{
    AppendOnlyFile file;
    if (!file.open(path)) {
        error = file.error();
        return -1;
    }
    const qint64 length = file.size();
    if (length < 0)
        error = file.error();
    return length;
}

// The plan of a run and the report rows it shows as it goes.
struct RunPlan {
    JournalRun journal;
    ReportRowStore detailRows;              // the detail pass's report rows, total included
    QHash<int, QString> summarizedRows;     // group -> its row, shown once posted
    QHash<int, QString> employeeNumbers;    // group -> employee number, for error rows
    QString unwritableText;                 // why an export line cannot be written; empty when all can
};

RunPlan planRun(PayrollContext& state, const GatheredDeductions& gathered, const std::vector<qsizetype>& order,
                const std::optional<CustomLayout>& layout, const ExportTarget& target)
{
    // The deductions in the sorted order, read in place.
    const auto at = [&](size_t i) -> const Deduction& { return gathered.deductions[order[i]]; };
    const Currency total = gathered.total;
    const PayrollSettings& settings = state.payroll;
    // The accounts the gathering read, by their trimmed code: none is read a second time.
    QHash<QString, const AccountLookup*> accounts;
    for (const AccountLookup& account : gathered.accounts)
        if (account.found)
            accounts.insert(account.arCode, &account);
    const auto accountOf = [&accounts](const QString& code) { return accounts.value(code, nullptr); };
    const bool kc = settings.format == QLatin1String("KC");
    const bool crs = settings.format == QLatin1String("CRS");
    const bool summarized = settings.summarizeEmployee;
    const bool detailed = !kc && !summarized;
    const bool writeExport = settings.createExport && !target.path.isEmpty();

    RunPlan plan;
    JournalRun& run = plan.journal;
    run.summarized = !detailed;
    run.deductions = int(order.size());
    run.total = total;
    run.exportFile = target.path;

    const auto line = [&](const QString& exportLine) {
        return writeExport ? exportLine + QStringLiteral("\r\n") : QString();
    };

    Currency groupTotal;
    QString groupExport;
    for (size_t i = 0; i < order.size(); ++i) {
        const Deduction& d = at(i);
        groupTotal += d.amount;
        if (detailed) {
            if (layout) {
                if (const auto row = customLayoutLine(state, *layout, d.accountCode, d.amount, d.dateText)) {
                    groupExport += line(joinExportFields(row->cells, target.delimiter));
                    plan.detailRows.append(row->text());
                }
            } else {
                groupExport += line(detailedExportLine(d, target.delimiter));
                const AccountLookup* account = accountOf(d.accountCode);
                plan.detailRows.append(
                    detailedDeductionRow(account ? account->business.trimmed() : QStringLiteral("0"), d).text());
            }
        }
        if (i + 1 < order.size() && at(i + 1).accountCode == d.accountCode)
            continue;

        JournalGroup group;
        group.seq = int(run.groups.size()) + 1;
        group.accountCode = d.accountCode;
        group.employeeNumber = d.employeeNumber;
        group.amount = groupTotal;
        if (!detailed && summarized) {
            std::optional<DeductionReportRow> row;
            if (layout) {
                row = customLayoutLine(state, *layout, d.accountCode, groupTotal);
            } else if (crs) {
                row = summarizedCrsRow(d.accountCode, groupTotal, d.employeeNumber.trimmed(), d.payCode);
            } else {
                const AccountLookup* account = accountOf(d.accountCode);
                row = summarizedEmployeeRow(d.employeeNumber.trimmed(),
                                            account ? summarizedName(account->lastName, account->firstName) : QString(),
                                            groupTotal);
            }
            if (row) {
                groupExport = line(joinExportFields(row->cells, target.delimiter));
                plan.summarizedRows.insert(group.seq, row->text());
            }
        }
        // Kept as the bytes the file takes, half the room of the text: at a million sales the
        // export lines are a good part of the run's memory. Text the file cannot hold is
        // refused before the run does anything, rather than sent to payroll with "?" in it.
        if (plan.unwritableText.isEmpty() && !fitsWindows1252(groupExport))
            plan.unwritableText = QStringLiteral("The export lines of account %1 hold characters that Windows-1252 "
                                                 "cannot hold: %2")
                                      .arg(group.accountCode, groupExport.trimmed());
        group.exportBytes = encodeWindows1252(groupExport);
        plan.employeeNumbers.insert(group.seq, d.employeeNumber);
        run.groups.append(group);
        groupTotal = Currency();
        groupExport.clear();
    }
    if (detailed)
        plan.detailRows.append((layout ? customTotalRow(*layout, true, total) : detailedTotalRow(total)).text());
    return plan;
}

// A total that overflowed is no amount to deduct from anyone's pay.
QString unholdableAmount(const JournalRun& run)
{
    for (const JournalGroup& group : run.groups)
        if (!group.amount.isValid())
            return QStringLiteral("The deductions of account %1 add up to more than an amount can hold").arg(group.accountCode);
    if (!run.total.isValid())
        return QStringLiteral("The deductions of this run add up to more than an amount can hold");
    return {};
}

// Sales the gathering took without their time or passed over are named in the report, the
// run log and the summary: the marker moves past them.
void noteGatheringWarnings(const PayrollContext& state, const QStringList& warnings, DeductionRunSummary& summary,
                           const ReportRowSink& addReportRow)
{
    if (warnings.isEmpty())
        return;
    QStringList logLines;
    for (const QString& warning : warnings) {
        addReportRow(DeductionReportRow{QStringLiteral("<9000"), {warning}}.text());
        logLines << QStringLiteral("Warning: ") + warning;
    }
    summary.warnings << warnings;
    if (const TextFileResult logged = appendTextLines(payrollLogPath(state), logLines); !logged.ok)
        summary.warnings << logged.error;
}

DeductionRunSummary stopped(DeductionRunSummary summary, const QString& why)
{
    summary.ok = false;
    summary.error = why;
    return summary;
}

// Finishes a run that an earlier job left unfinished (killed, out of disk, database gone).
bool finishEarlierRun(PayrollContext& state, RunJournal& journal, DeductionRunSummary& summary,
                      const ReportRowSink& addReportRow)
{
    std::optional<JournalRun> earlier;
    if (const QString error = journal.unfinishedRun(earlier); !error.isEmpty()) {
        summary.error = error;
        return false;
    }
    if (!earlier)
        return true;
    RunEvents events;
    events.postingFailed = [&](const JournalGroup& group, const QString& error) {
        summary.postingErrors << QStringLiteral("%1 (account %2): %3")
                                     .arg(group.employeeNumber.trimmed(), group.accountCode, error);
        addReportRow(postingErrorRow(group.employeeNumber).text());
    };
    const RunExecution pass = ExecuteJournaledRun(state, journal, *earlier, true, events);
    summary.recovered = QStringLiteral("Completed the run of %1 that was cut short: %2 employee(s) exported now, "
                                       "%3 payment(s) posted now.")
                            .arg(earlier->started)
                            .arg(pass.exportedNow)
                            .arg(pass.postedNow);
    summary.warnings << pass.warnings;
    addReportRow(DeductionReportRow{QStringLiteral("<9000"), {summary.recovered}}.text());
    if (!pass.finished) {
        summary.error = QStringLiteral("The run of %1 that was cut short could not be finished: %2. Nothing new was "
                                       "exported or posted; the next run tries again.")
                            .arg(earlier->started, pass.error);
        return false;
    }
    return true;
}

} // namespace

DeductionRunSummary RunDeductions(PayrollContext& state, const ReportRowSink& addReportRow,
                                  const std::optional<CustomLayout>& layout)
{
    DeductionRunSummary summary;
    summary.markerBefore = state.payroll.lastInvoice;
    summary.markerAfter = state.payroll.lastInvoice;
    Database& db = *state.database;

    // A head office gathers from the networked sales tables with a marker of the form
    // store-invoice; running the single-store gathering there would misread the marker.
    if (state.headOffice)
        return stopped(summary, QStringLiteral("The deduction run of a head office is not available in this version; "
                                               "run it at each store. Nothing was exported or posted."));

    QElapsedTimer clock;
    clock.start();
    const auto phaseDone = [&summary, &clock](const char* name) {
        summary.phases.append({QString::fromLatin1(name), clock.restart()});
    };
    QString error;
    const std::unique_ptr<PayrollJobLock> lock =
        PayrollJobLock::acquire(state.dataPath, db, jobLockWaitSeconds(state.userSettings), error);
    if (!lock)
        return stopped(summary, error);
    // The run's transactions are batches of a bounded size: their pages are written once,
    // at their commits.
    const ChangedPagesHeld pagesHeld(db);
    RunJournal journal(db);
    if (error = journal.ensureTables(); !error.isEmpty())
        return stopped(summary, error + QStringLiteral("; nothing was exported or posted."));
    if (!finishEarlierRun(state, journal, summary, addReportRow))
        return stopped(summary, summary.error);

    // Another job may have moved the marker while this one waited for the lock.
    const std::optional<QString> marker = ReadSavedMarker(state, error);
    if (!marker)
        return stopped(summary, QStringLiteral("The last-invoice marker could not be read from ZOL.INI: ") + error
                                    + QStringLiteral("; nothing was exported or posted."));
    state.payroll.lastInvoice = *marker;
    summary.markerBefore = *marker;
    summary.markerAfter = *marker;

    phaseDone("recovery");
    GatheredDeductions gathered = GatherStoreDeductions(state);
    phaseDone("gathering");
    summary.startKey = gathered.firstSaleDate;
    if (!gathered.ok)
        return stopped(summary, gathered.error + QStringLiteral("; nothing was exported or posted."));
    noteGatheringWarnings(state, gathered.warnings, summary, addReportRow);
    if (gathered.deductions.isEmpty()) {
        if (error = journal.recordEmptyRun(*marker); !error.isEmpty())
            summary.warnings << error;
        summary.ok = true;
        return summary;
    }

    std::vector<qsizetype> order = sortedOrder(gathered.deductions);
    summary.deductions = static_cast<int>(order.size());
    summary.total = gathered.total;

    // Every file the run writes is settled and opened before anything is done.
    if (error = settingsFileProblem(state); !error.isEmpty())
        return stopped(summary, error + QStringLiteral("; nothing was exported or posted."));
    settlePayrollFileName(state.payroll);
    const ExportTarget target = chooseExportTarget(state.payroll);
    const qint64 exportLength = target.path.isEmpty() ? 0 : appendableLength(target.path, error);
    if (exportLength < 0)
        return stopped(summary, error + QStringLiteral("; nothing was exported or posted."));
    summary.exportFile = target.path;
    const qint64 logLength = appendableLength(payrollLogPath(state), error);
    if (logLength < 0)
        return stopped(summary, error + QStringLiteral("; nothing was exported or posted."));
    summary.logFile = payrollLogPath(state);

    RunPlan plan = planRun(state, gathered, order, layout, target);
    JournalRun& run = plan.journal;
    // The plan holds all a run needs from here: the deductions go, which at a million sales
    // is most of the memory the run would otherwise keep to its end.
    order = {};
    gathered.deductions = {};
    gathered.accounts = {};
    if (error = unholdableAmount(run); !error.isEmpty())
        return stopped(summary, error + QStringLiteral("; nothing was exported or posted."));
    if (!plan.unwritableText.isEmpty())
        return stopped(summary, plan.unwritableText + QStringLiteral("; nothing was exported or posted."));
    run.started = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    run.host = QSysInfo::machineHostName();
    run.markerBefore = *marker;
    run.markerAfter = gathered.highestInvoice;
    run.logFile = payrollLogPath(state);
    run.logOffset = logLength;
    // A detailed run writes its lines first: where they begin is part of the plan.
    run.exportOffset = run.summarized ? -1 : exportLength;
    if (error = journal.recordPlan(run); !error.isEmpty())
        return stopped(summary, error + QStringLiteral("; nothing was exported or posted."));
    // From here on the run is recorded: whatever stops it, the next run finishes it.
    summary.markerAfter = run.markerAfter;
    phaseDone("plan");

    // Handed over one at a time: the report keeps its own copy of each.
    for (qsizetype i = 0; i < plan.detailRows.size(); ++i)
        addReportRow(QString::fromUtf8(plan.detailRows.at(i)));
    plan.detailRows.clear();
    RunEvents events;
    events.posted = [&](const JournalGroup& group) {
        if (plan.summarizedRows.contains(group.seq))
            addReportRow(plan.summarizedRows.value(group.seq));
    };
    events.postingFailed = [&](const JournalGroup& group, const QString& why) {
        summary.postingErrors << QStringLiteral("%1 (account %2): %3")
                                     .arg(group.employeeNumber.trimmed(), group.accountCode, why);
        addReportRow(postingErrorRow(plan.employeeNumbers.value(group.seq)).text());
    };
    const RunExecution pass = ExecuteJournaledRun(state, journal, run, false, events);
    phaseDone("postings");
    summary.employeesPosted = pass.postedNow;
    summary.postingsFailed = int(summary.postingErrors.size());
    summary.firstInvoice = pass.firstInvoice;
    summary.lastInvoice = pass.lastInvoice;
    summary.warnings << pass.warnings;
    if (run.summarized && state.payroll.summarizeEmployee) {
        addReportRow(QString());
        addReportRow((layout ? customTotalRow(*layout, false, summary.total) : summarizedTotalRow(summary.total)).text());
    }
    if (!pass.finished && summary.postingsFailed == 0)
        return stopped(summary, pass.error + QStringLiteral(". The run is recorded: the next run finishes it."));
    summary.ok = true;   // failed postings are named in postingErrors; the next run posts them
    return summary;
}

} // namespace zol
