/*
 * Keeps a database journal of payroll runs in two tables, one row per run and one per employee
 * group, so a run cut short can be finished later without posting or exporting a group twice.
 * ensureTables creates both tables on first use. recordPlan stores a planned run in state P with
 * all its groups in one transaction; recordEmptyRun records a run without groups in state E,
 * already finished. While a run is carried out, beginExportBatch and endExportBatch bracket each
 * export write with its file offset, markPosted flips groups from N to Y inside the posting
 * transaction, and finish sets state F. unfinishedRun reads back the oldest run still in state P
 * together with its groups.
 */
#include "payroll/run_journal.h"

#include "db/database.h"
#include "platform/text_file.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSysInfo>
#include <algorithm>

namespace zol {

namespace {

// Every statement below builds its text from these two names.
const QString kRuns = QStringLiteral("ZolPayrollRuns");
const QString kGroups = QStringLiteral("ZolPayrollRunGroups");

// Written in the suite's SQL Server form and translated by the dialect like every table.
// Money goes in as exact decimal text, so no provider rounds it.
const QString kCreateRuns = QStringLiteral(
    "CREATE TABLE ZolPayrollRuns (RunID INTEGER NOT NULL PRIMARY KEY, Started VARCHAR(19) NOT NULL, "
    "Host VARCHAR(64) NOT NULL, State CHAR(1) NOT NULL, Summarized CHAR(1) NOT NULL, "
    "MarkerBefore VARCHAR(40) NOT NULL, MarkerAfter VARCHAR(40) NOT NULL, ExportFile VARCHAR(255) NOT NULL, "
    "ExportOffset BIGINT NOT NULL, LogFile VARCHAR(255) NOT NULL, LogOffset BIGINT NOT NULL, "
    "Deductions INTEGER NOT NULL, Total VARCHAR(24) NOT NULL, Finished VARCHAR(19) NOT NULL)");
// Posted and Exported hold "Y" or "N"; the key (RunID, Seq) makes each group unique within its
// run.
const QString kCreateGroups = QStringLiteral(
    "CREATE TABLE ZolPayrollRunGroups (RunID INTEGER NOT NULL, Seq INTEGER NOT NULL, "
    "ARCode VARCHAR(40) NOT NULL, EmployeeNumber VARCHAR(80) NOT NULL, Amount VARCHAR(24) NOT NULL, "
    "ExportText TEXT NOT NULL, Posted CHAR(1) NOT NULL, Invoice VARCHAR(20) NOT NULL, "
    "Exported CHAR(1) NOT NULL, PRIMARY KEY (RunID, Seq))");

QString now()
{
    // Nineteen characters, the width of the Started and Finished columns; the fixed-width digits
    // make the text sort in time order.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A null text would bind as NULL; the journal's text columns hold "" instead.
QString text(const QString& value) { return value.isNull() ? QStringLiteral("") : value; }

QString yesNo(bool value) { return value ? QStringLiteral("Y") : QStringLiteral("N"); }

// Trimmed so a CHAR value padded by the provider still compares equal to "Y"; anything else, NULL
// included, reads as no.
bool isYes(const QVariant& value) { return value.toString().trimmed() == QLatin1String("Y"); }

QString failure(const Database& db, const QString& what)
{
    // Reads the database's last error, so it must be called before another statement replaces that
    // error.
    return what + QStringLiteral(": ") + db.lastError().text;
}

} // namespace

bool JournalRun::allPosted() const
{
    // A run with no groups counts as all posted.
    for (const JournalGroup& group : groups)
        if (!group.posted)
            return false;
    return true;
}

QString RunJournal::execute(const QString& statement, const QVariantList& binds)
{
    // An empty text means success, like the other journal methods.
    const StatementResult result = db_.ExecuteStatement(statement, binds);
    return result.ok ? QString() : result.error.text;
}

QString RunJournal::ensureTables()
{
    // One row at most: the journal grows by every run, and counting it would grow with it.
    const StatementResult probe = db_.ExecuteStatement(QStringLiteral("SELECT TOP 1 RunID FROM ") + kGroups);
    // A successful probe of the groups table is taken to mean that both tables exist.
    if (probe.ok)
        return {};
    // Only a missing-table error leads to creation; any other error is reported, so a failing
    // journal is not taken for a first run.
    if (!db_.dialect().isMissingTable(db_.lastSqlError()))
        return QStringLiteral("The run journal could not be read: ") + probe.error.text;
    // Both creates share one transaction that is committed only when both succeed.
    TransactionGuard transaction(db_);
    if (!transaction.active())
        return failure(db_, QStringLiteral("The run journal could not be created"));
    for (const QString& create : {kCreateRuns, kCreateGroups}) {
        // The statements are in the suite's SQL Server form; the dialect translates them for the
        // provider in use.
        if (const QString error = execute(db_.dialect().createTableSql(create), {}); !error.isEmpty())
            return QStringLiteral("The run journal could not be created: ") + error;
    }
    if (!transaction.commit())
        return failure(db_, QStringLiteral("The run journal could not be created"));
    return {};
}

QString RunJournal::unfinishedRun(std::optional<JournalRun>& found)
{
    // Cleared first, so on an error return or when no run is pending, found stays empty.
    found.reset();
    StatementResult runs = db_.ExecuteStatement(
        QStringLiteral("SELECT RunID, Started, Host, Summarized, MarkerBefore, MarkerAfter, ExportFile, "
                       "ExportOffset, LogFile, LogOffset, Deductions, Total FROM ")
        + kRuns + QStringLiteral(" WHERE State = 'P' ORDER BY RunID"));
    if (!runs.ok)
        return QStringLiteral("The run journal could not be read: ") + runs.error.text;
    RecordSet& rows = runs.rows;
    // ORDER BY RunID makes this the oldest pending run; any later pending run is not read.
    rows.moveFirst();
    if (rows.eof())
        return {};
    JournalRun run;
    run.runId = rows.value(0).toLongLong();
    run.started = rows.value(1).toString().trimmed();
    run.host = rows.value(2).toString().trimmed();
    run.summarized = isYes(rows.value(3));
    run.markerBefore = rows.value(4).toString().trimmed();
    run.markerAfter = rows.value(5).toString().trimmed();
    run.exportFile = rows.value(6).toString().trimmed();
    // -1 means no export batch is open; zero or more is the file length at which an unfinished
    // batch began, to which the file is cut back.
    run.exportOffset = rows.value(7).toLongLong();
    run.logFile = rows.value(8).toString().trimmed();
    run.logOffset = rows.value(9).toLongLong();
    run.deductions = rows.value(10).toInt();
    // A total that does not parse falls back to a default Currency instead of failing the read,
    // unlike the group amounts below.
    run.total = Currency::parse(rows.value(11).toString()).value_or(Currency());

    StatementResult groups = db_.ExecuteStatement(
        QStringLiteral("SELECT Seq, ARCode, EmployeeNumber, Amount, ExportText, Posted, Invoice, Exported FROM ")
            + kGroups + QStringLiteral(" WHERE RunID = ? ORDER BY Seq"),
        {run.runId});
    if (!groups.ok)
        return QStringLiteral("The run journal could not be read: ") + groups.error.text;
    // Groups are appended in Seq order, as the query sorts them.
    for (RecordSet& g = groups.rows; !g.eof(); g.moveNext()) {
        JournalGroup group;
        group.seq = g.value(0).toInt();
        group.accountCode = g.value(1).toString();
        group.employeeNumber = g.value(2).toString();
        const std::optional<Currency> amount = Currency::parse(g.value(3).toString());
        // One unparsable amount makes the whole run unreadable rather than letting a wrong figure
        // be posted.
        if (!amount)
            return QStringLiteral("The run journal holds an amount that is not a number: \"%1\"").arg(g.value(3).toString());
        group.amount = *amount;
        // The export text is stored as Unicode and turned back into the Windows-1252 bytes the
        // export file receives.
        group.exportBytes = encodeWindows1252(g.value(4).toString());
        group.posted = isYes(g.value(5));
        group.invoice = g.value(6).toString().trimmed();
        group.exported = isYes(g.value(7));
        run.groups.append(group);
    }
    found = std::move(run);
    return {};
}

namespace {

// The next run number; read inside the transaction that inserts it.
qint64 nextRunId(Database& db, QString& error)
{
    StatementResult last = db.ExecuteStatement(QStringLiteral("SELECT MAX(RunID) FROM ") + kRuns);
    if (!last.ok) {
        error = last.error.text;
        return 0;
    }
    last.rows.moveFirst();
    // An empty table gives 1 either way: with no row, or with one row holding NULL, whose
    // toLongLong is 0.
    return last.rows.eof() ? 1 : last.rows.value(0).toLongLong() + 1;
}

} // namespace

QString RunJournal::recordPlan(JournalRun& run)
{
    TransactionGuard transaction(db_);
    if (!transaction.active())
        return failure(db_, QStringLiteral("The run could not be recorded"));
    QString error;
    // The number is written into run so that every later journal call addresses the same row.
    run.runId = nextRunId(db_, error);
    if (!error.isEmpty())
        return QStringLiteral("The run could not be recorded: ") + error;
    error = execute(QStringLiteral("INSERT INTO ") + kRuns
                        + QStringLiteral(" (RunID, Started, Host, State, Summarized, MarkerBefore, MarkerAfter, "
                                         "ExportFile, ExportOffset, LogFile, LogOffset, Deductions, Total, Finished) "
                                         "VALUES (?, ?, ?, 'P', ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
                    {run.runId, text(run.started), text(run.host), yesNo(run.summarized), text(run.markerBefore),
                     text(run.markerAfter), text(run.exportFile), run.exportOffset, text(run.logFile), run.logOffset,
                     run.deductions, run.total.toText(4)});
    if (!error.isEmpty())
        return QStringLiteral("The run could not be recorded: ") + error;
    // Many groups a statement: a run of thousands of employees is recorded in a few.
    constexpr qsizetype kPerStatement = 100;   // nine values each, below every provider's limit
    // Example: 250 groups go in three statements of 100, 100 and 50 rows.
    for (qsizetype first = 0; first < run.groups.size(); first += kPerStatement) {
        const qsizetype count = std::min(kPerStatement, run.groups.size() - first);
        const auto insert = [&] {
            // The text depends on count, so only a short last statement differs from the others.
            QStringList rows(count, QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            return QStringLiteral("INSERT INTO ") + kGroups
                + QStringLiteral(" (RunID, Seq, ARCode, EmployeeNumber, Amount, ExportText, Posted, Invoice, Exported) "
                                 "VALUES ")
                + rows.join(QStringLiteral(", "));
        };
        QVariantList binds;
        // Nine binds per row, in the column order the statement names.
        binds.reserve(count * 9);
        for (qsizetype i = first; i < first + count; ++i) {
            const JournalGroup& group = run.groups[i];
            binds << run.runId << group.seq << text(group.accountCode) << text(group.employeeNumber)
                  << group.amount.toText(4) << decodeWindows1252(group.exportBytes) << yesNo(group.posted) << text(group.invoice)
                  << yesNo(group.exported);
        }
        // A failed statement returns before the commit, so none of the run is recorded.
        if (!db_.write(QStringLiteral("journal group insert %1").arg(count), insert, binds))
            return failure(db_, QStringLiteral("The run could not be recorded"));
    }
    if (!transaction.commit())
        return failure(db_, QStringLiteral("The run could not be recorded"));
    return {};
}

QString RunJournal::recordEmptyRun(const QString& marker)
{
    TransactionGuard transaction(db_);
    if (!transaction.active())
        return failure(db_, QStringLiteral("The run could not be recorded"));
    QString error;
    const qint64 runId = nextRunId(db_, error);
    // The insert runs only when the run number was read; either error is reported by the single
    // check below.
    if (error.isEmpty()) {
        const QString stamp = now();
        // An empty run is written already finished, with the marker as both before and after, no
        // export file and offset -1, so unfinishedRun never picks it up.
        error = execute(QStringLiteral("INSERT INTO ") + kRuns
                            + QStringLiteral(" (RunID, Started, Host, State, Summarized, MarkerBefore, MarkerAfter, "
                                             "ExportFile, ExportOffset, LogFile, LogOffset, Deductions, Total, "
                                             "Finished) VALUES (?, ?, ?, 'E', 'N', ?, ?, '', -1, '', 0, 0, '0.0000', ?)"),
                        {runId, stamp, QSysInfo::machineHostName(), text(marker), text(marker), stamp});
    }
    if (!error.isEmpty())
        return QStringLiteral("The run could not be recorded: ") + error;
    if (!transaction.commit())
        return failure(db_, QStringLiteral("The run could not be recorded"));
    return {};
}

QString RunJournal::beginExportBatch(JournalRun& run, qint64 offset)
{
    TransactionGuard transaction(db_);
    if (!transaction.active())
        return failure(db_, QStringLiteral("The run journal could not be written"));
    // The offset is committed on its own before any bytes are appended, so after an interruption
    // the next pass knows where to cut the file back to.
    if (const QString error = execute(QStringLiteral("UPDATE ") + kRuns + QStringLiteral(" SET ExportOffset = ? WHERE RunID = ?"),
                                      {offset, run.runId});
        !error.isEmpty())
        return QStringLiteral("The run journal could not be written: ") + error;
    if (!transaction.commit())
        return failure(db_, QStringLiteral("The run journal could not be written"));
    // The copy in memory changes only after the commit, so it never runs ahead of the journal.
    run.exportOffset = offset;
    return {};
}

QString RunJournal::endExportBatch(JournalRun& run, const QList<int>& seqs)
{
    TransactionGuard transaction(db_);
    if (!transaction.active())
        return failure(db_, QStringLiteral("The run journal could not be written"));
    // Clearing the offset and marking the groups share one transaction: the batch counts as
    // written only when both are committed.
    QString error = execute(QStringLiteral("UPDATE ") + kRuns + QStringLiteral(" SET ExportOffset = -1 WHERE RunID = ?"),
                            {run.runId});
    // One statement for each run of consecutive groups, rather than one a group.
    const auto mark = [] {
        return QStringLiteral("UPDATE ") + kGroups
            + QStringLiteral(" SET Exported = 'Y' WHERE RunID = ? AND Seq >= ? AND Seq <= ?");
    };
    QList<int> sorted = seqs;
    std::sort(sorted.begin(), sorted.end());
    for (qsizetype first = 0; error.isEmpty() && first < sorted.size();) {
        qsizetype last = first;
        // Example: seqs 3, 4, 5, 9 give the ranges 3 to 5 and 9 to 9; a duplicate seq satisfies
        // "<=" and stays in the same range.
        while (last + 1 < sorted.size() && sorted[last + 1] <= sorted[last] + 1)
            ++last;
        if (!db_.write(QStringLiteral("journal groups exported"), mark, {run.runId, sorted[first], sorted[last]}))
            error = db_.lastError().text;
        first = last + 1;
    }
    if (!error.isEmpty())
        return QStringLiteral("The run journal could not be written: ") + error;
    if (!transaction.commit())
        return failure(db_, QStringLiteral("The run journal could not be written"));
    // As in beginExportBatch, memory follows only after the commit.
    run.exportOffset = -1;
    for (JournalGroup& group : run.groups)
        if (std::binary_search(sorted.begin(), sorted.end(), group.seq))
            group.exported = true;
    return {};
}

bool RunJournal::markPosted(const JournalRun& run, const JournalGroup& group, const QString& invoice)
{
    const auto mark = [] {
        return QStringLiteral("UPDATE ") + kGroups
            + QStringLiteral(" SET Posted = 'Y', Invoice = ? WHERE RunID = ? AND Seq = ? AND Posted = 'N'");
    };
    // The Posted = 'N' condition makes a second marking of the same group change no row, which the
    // count below catches.
    qint64 changed = 0;
    if (!db_.write(QStringLiteral("journal group posted"), mark, {invoice, run.runId, group.seq}, &changed))
        return false;
    // A group already posted must never be posted again: the transaction is then rolled back.
    if (changed != 1) {
        // Stored as the database's last error, the text that failures here are read from.
        db_.setError(QStringLiteral("The run journal says employee group %1 of run %2 is posted already.")
                         .arg(group.seq)
                         .arg(run.runId));
        return false;
    }
    return true;
}

bool RunJournal::markPosted(const JournalRun& run, const QList<const JournalGroup*>& groups,
                            const QStringList& invoices)
{
    // A fixed number of groups a statement, the last one repeated to fill it: one statement
    // text for every batch.
    const qsizetype perStatement = db_.dialect().rowsPerUpdate(300);   // three values a group, below every provider's limit
    const bool fromValues = db_.dialect().updatesFromValues();
    const auto mark = [&] {
        // Two statement forms: a join against a VALUES list where the dialect supports it,
        // otherwise a CASE on Seq with an IN list, which needs each seq bound a second time.
        if (fromValues)
            return QStringLiteral("UPDATE ") + kGroups + QStringLiteral(" SET Posted = 'Y', Invoice = v.zolInvoice FROM (VALUES ")
                + QStringList(perStatement, QStringLiteral("(CAST(? AS INTEGER), CAST(? AS VARCHAR(20)))"))
                      .join(QStringLiteral(", "))
                + QStringLiteral(") AS v (zolSeq, zolInvoice) WHERE RunID = ? AND Posted = 'N' AND ") + kGroups
                + QStringLiteral(".Seq = v.zolSeq");
        QString cases;
        for (qsizetype i = 0; i < perStatement; ++i)
            cases += QStringLiteral(" WHEN ? THEN ?");
        QStringList seqs(perStatement, QStringLiteral("?"));
        return QStringLiteral("UPDATE ") + kGroups + QStringLiteral(" SET Posted = 'Y', Invoice = CASE Seq") + cases
            + QStringLiteral(" END WHERE RunID = ? AND Posted = 'N' AND Seq IN (") + seqs.join(QStringLiteral(", "))
            + QLatin1Char(')');
    };
    for (qsizetype first = 0; first < groups.size(); first += perStatement) {
        const qsizetype count = std::min(perStatement, groups.size() - first);
        QVariantList binds;
        binds.reserve(perStatement * 3 + 1);
        // Example: with four groups a statement and two left, the slots bind groups 0, 1, 1, 1;
        // the repeated row is updated once, so the expected count stays 2.
        const auto filled = [&](qsizetype i) { return first + std::min(i, count - 1); };
        for (qsizetype i = 0; i < perStatement; ++i)
            binds << groups[filled(i)]->seq << invoices[filled(i)];
        // RunID follows the seq and invoice pairs, matching where its placeholder stands in both
        // statement forms.
        binds << run.runId;
        for (qsizetype i = 0; !fromValues && i < perStatement; ++i)
            binds << groups[filled(i)]->seq;
        qint64 changed = 0;
        if (!db_.write(QStringLiteral("journal groups posted %1%2").arg(perStatement).arg(fromValues ? "v" : ""), mark,
                       binds, &changed))
            return false;
        // A group already posted must never be posted again: the transaction is then rolled back.
        if (changed != count) {
            db_.setError(QStringLiteral("The run journal says some of the employee groups %1 to %2 of run %3 are posted "
                                        "already.")
                             .arg(groups[first]->seq)
                             .arg(groups[first + count - 1]->seq)
                             .arg(run.runId));
            return false;
        }
    }
    return true;
}

QString RunJournal::finish(JournalRun& run)
{
    TransactionGuard transaction(db_);
    if (!transaction.active())
        return failure(db_, QStringLiteral("The run journal could not be written"));
    // Finished gets the same 19-character stamp form as Started; state F keeps the run out of
    // unfinishedRun.
    if (const QString error = execute(QStringLiteral("UPDATE ") + kRuns
                                          + QStringLiteral(" SET State = 'F', Finished = ? WHERE RunID = ?"),
                                      {now(), run.runId});
        !error.isEmpty())
        return QStringLiteral("The run journal could not be written: ") + error;
    if (!transaction.commit())
        return failure(db_, QStringLiteral("The run journal could not be written"));
    return {};
}

} // namespace zol
