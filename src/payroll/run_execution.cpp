#include "payroll/run_execution.h"

#include "db/database.h"
#include "payroll/payment_batch.h"
#include "payroll/payment_posting.h"
#include "platform/durable_file.h"
#include "platform/text_file.h"
#include "payroll/payroll_settings.h"
#include "payroll/payroll_context.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace zol {

namespace {

QByteArray crLfLine(const QString& text)
{
    return encodeWindows1252(text) + "\r\n";
}

// The export lines of these groups, as the file receives them.
QByteArray exportBytes(const JournalRun& run, const QList<int>& seqs)
{
    QList<int> sorted = seqs;
    std::sort(sorted.begin(), sorted.end());
    QByteArray bytes;
    for (const JournalGroup& group : run.groups)
        if (std::binary_search(sorted.begin(), sorted.end(), group.seq))
            bytes += group.exportBytes;
    return bytes;
}

// Writes the groups' export lines as one batch: where the batch began is recorded first, so
// a batch cut short is cut back to that point and written again, never twice.
QString writeExportBatch(RunJournal& journal, JournalRun& run, const QList<int>& seqs, RunExecution& pass)
{
    const QByteArray bytes = exportBytes(run, seqs);
    if (run.exportFile.isEmpty() || bytes.isEmpty())
        return {};
    AppendOnlyFile file;
    if (!file.open(run.exportFile))
        return file.error();
    const qint64 length = file.size();
    if (length < 0)
        return file.error();
    if (run.exportOffset < 0) {
        if (const QString error = journal.beginExportBatch(run, length); !error.isEmpty())
            return error;
    } else if (length > run.exportOffset) {
        if (!file.truncateTo(run.exportOffset))
            return file.error();
    } else if (length < run.exportOffset) {
        pass.warnings << QStringLiteral("%1 was shorter than when this run began writing it (taken by the payroll "
                                        "system meanwhile?): all %2 of the run's export lines were written to it; "
                                        "check that none of them reached payroll twice.")
                             .arg(run.exportFile)
                             .arg(bytes.count('\n'));
    }
    if (!file.append(bytes) || !file.sync())
        return file.error();
    file.close();
    if (const QString error = journal.endExportBatch(run, seqs); !error.isEmpty())
        return error;
    pass.exportedNow += int(seqs.size());
    return {};
}

QList<int> groupsToExport(const JournalRun& run)
{
    QList<int> seqs;
    for (const JournalGroup& group : run.groups)
        if (!group.exported && (!run.summarized || group.posted))
            seqs << group.seq;
    return seqs;
}

// A line end where the log stops in the middle of a line (a write cut short), so the next
// line is not glued to it.
QByteArray lineEndIfCut(AppendOnlyFile& log)
{
    return log.endsWithLineFeed() ? QByteArray() : QByteArray("\r\n");
}

// The account lines of posted groups that the log lacks since the run began (a pass cut
// short between a commit and its log line).
QByteArray missingLogLines(AppendOnlyFile& log, const JournalRun& run)
{
    QHash<QString, int> logged;   // each line, as often as it stands there
    for (const QString& line : splitLines(decodeWindows1252(log.readFrom(run.logOffset))))
        ++logged[line];
    QByteArray missing;
    for (const JournalGroup& group : run.groups) {
        if (!group.posted)
            continue;
        if (int& count = logged[group.accountCode]; count > 0)
            --count;
        else
            missing += crLfLine(group.accountCode);
    }
    return missing;
}

using Posted = QList<QPair<JournalGroup*, QString>>;   // group, invoice

// The batch with a few statements for all of it; false when that failed (a number another
// program took meanwhile, a balance that changed, an amount that cannot be held), to be
// rolled back.
bool postAllAtOnce(PayrollContext& state, RunJournal& journal, const JournalRun& run,
                   const QList<JournalGroup*>& batch, Posted& posted)
{
    QList<BatchPayment> payments;
    QList<const JournalGroup*> groups;
    for (const JournalGroup* group : batch) {
        payments.append({group->accountCode, group->amount});
        groups.append(group);
    }
    QStringList invoices;
    QString why;
    state.dialogs->processEvents();
    if (!PostPaymentBatch(
            state, payments, [&](const QStringList& numbers) { return journal.markPosted(run, groups, numbers); },
            invoices, why))
        return false;
    for (qsizetype i = 0; i < batch.size(); ++i)
        posted.append({batch[i], invoices[i]});
    return true;
}

// The batch one employee at a time, each in a savepoint of its own: a failed employee rolls
// back alone and the rest commit.
void postOneByOne(PayrollContext& state, RunJournal& journal, const JournalRun& run,
                  const QList<JournalGroup*>& batch, const RunEvents& events, int& failures, Posted& posted)
{
    for (JournalGroup* waiting : batch) {
        JournalGroup& group = *waiting;
        state.dialogs->processEvents();
        const PostingResult posting = PostDeductionPayment(
            state, group.accountCode, group.amount,
            [&](const QString& invoice) { return journal.markPosted(run, group, invoice); });
        if (!posting.posted) {
            ++failures;
            if (events.postingFailed)
                events.postingFailed(group, posting.error);
            continue;
        }
        posted.append({&group, posting.invoice});
    }
}

// Posts a batch in one transaction (one commit, one disk sync): all at once where it can,
// else rolled back and posted one employee at a time. The error that stops the pass, or
// an empty text.
QString postBatch(PayrollContext& state, RunJournal& journal, const JournalRun& run,
                  const QList<JournalGroup*>& batch, const RunEvents& events, int& failures, Posted& posted)
{
    Database& db = *state.database;
    for (const bool allAtOnce : {true, false}) {
        TransactionGuard transaction(db);
        if (!transaction.active())
            return QStringLiteral("The payments could not be posted: ") + db.lastError().text;
        posted.clear();
        if (!allAtOnce)
            postOneByOne(state, journal, run, batch, events, failures, posted);
        else if (!postAllAtOnce(state, journal, run, batch, posted))
            continue;   // rolled back
        if (!transaction.commit())
            return QStringLiteral("The payments could not be committed: ") + db.lastError().text;
        break;
    }
    return {};
}

QString lastInvoiceOf(const JournalRun& run)
{
    QString last;
    for (const JournalGroup& group : run.groups)
        if (group.posted && group.invoice > last)
            last = group.invoice;
    return last;
}

} // namespace

RunExecution ExecuteJournaledRun(PayrollContext& state, RunJournal& journal, JournalRun& run, bool recovering,
                                 const RunEvents& events)
{
    RunExecution pass;

    // The marker first: the journal is what says these charges are taken, ZOL.INI follows it.
    QString readError;
    const std::optional<QString> saved = ReadSavedMarker(state, readError);
    if (saved != run.markerAfter) {
        state.payroll.lastInvoice = run.markerAfter;
        if (!SavePayrollSettings(state)) {
            pass.error = QStringLiteral("The last-invoice marker could not be saved to ZOL.INI");
            return pass;
        }
    }

    AppendOnlyFile log;
    if (!log.open(run.logFile)) {
        pass.error = log.error();
        return pass;
    }
    if (recovering) {
        QByteArray note = lineEndIfCut(log);
        note += crLfLine(QStringLiteral("Completed the run of %1 that was cut short:").arg(run.started));
        note += missingLogLines(log, run);
        if (!log.append(note)) {
            pass.error = log.error();
            return pass;
        }
    }

    // A detailed run's lines reach the file before any payment is posted.
    if (!run.summarized) {
        if (const QString error = writeExportBatch(journal, run, groupsToExport(run), pass); !error.isEmpty()) {
            pass.error = error;
            return pass;
        }
    }

    int failures = 0;
    bool logShort = false;   // a log line could not be written: added again before the run ends
    // Batches keep the store's other programs from waiting long for the database.
    // (A multiple of the rows one insert statement holds, so full batches need no other.)
    constexpr int kBatch = 2048;
    QList<JournalGroup*> waiting;
    for (JournalGroup& group : run.groups)
        if (!group.posted)
            waiting << &group;
    for (qsizetype start = 0; start < waiting.size(); start += kBatch) {
        QList<QPair<JournalGroup*, QString>> postedInBatch;   // group, invoice
        reportProgress(state, QStringLiteral("Posting\u2026 %1 of %2 employees")
                                  .arg(QLocale().toString(start + 1), QLocale().toString(waiting.size())));
        if (const QString error = postBatch(state, journal, run, waiting.mid(start, kBatch), events, failures,
                                            postedInBatch);
            !error.isEmpty()) {
            pass.error = error;
            return pass;
        }
        QByteArray lines;
        for (const auto& [group, invoice] : postedInBatch) {
            group->posted = true;
            group->invoice = invoice;
            ++pass.postedNow;
            if (pass.firstInvoice.isEmpty()) {
                pass.firstInvoice = invoice;
                lines += crLfLine(QStringLiteral("Start invoice:") + invoice);
            }
            pass.lastInvoice = invoice;
            lines += crLfLine(group->accountCode);
            if (events.posted)
                events.posted(*group);
        }
        // The log follows the committed payments at once; lines cut short here are completed
        // by the next run from the journal.
        if (!log.append(lines))
            logShort = true;
    }

    // A summarized run sends only what was posted.
    if (run.summarized) {
        if (const QString error = writeExportBatch(journal, run, groupsToExport(run), pass); !error.isEmpty()) {
            pass.error = error;
            return pass;
        }
    }

    // Each pass closes its block of the log; a completed run's block counts the whole run.
    int postedInRun = 0;
    for (const JournalGroup& group : run.groups)
        postedInRun += group.posted ? 1 : 0;
    QByteArray tail;
    if (logShort)
        tail += lineEndIfCut(log) + missingLogLines(log, run);
    tail += crLfLine(QStringLiteral("Last invoice:") + (recovering ? lastInvoiceOf(run) : pass.lastInvoice));
    tail += crLfLine(QStringLiteral("Invoices= ") + QString::number(recovering ? postedInRun : pass.postedNow));
    tail += "\r\n";
    if (!log.append(tail) || !log.sync()) {
        pass.error = log.error();
        return pass;
    }
    log.close();

    if (failures > 0) {
        pass.error = QStringLiteral("%1 employee payment(s) could not be posted; the next run posts them").arg(failures);
        return pass;
    }
    if (const QString error = journal.finish(run); !error.isEmpty()) {
        pass.error = error;
        return pass;
    }
    pass.finished = true;
    return pass;
}

} // namespace zol
