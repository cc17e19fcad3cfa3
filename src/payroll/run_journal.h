#pragma once

#include "platform/currency.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zol {

class Database;

// One employee group of a run: the payment it needs and the export text it owes the
// payroll system.
struct JournalGroup {
    int seq = 0;                // 1, 2, ... in list order
    QString accountCode;
    QString employeeNumber;
    Currency amount;            // the employee's total, the payment to post
    QByteArray exportBytes;     // the group's export lines as the file takes them (Windows-1252),
                                // each ended by CR LF
    bool posted = false;
    QString invoice;            // of the payment, once posted
    bool exported = false;
};

// What a run is going to do, written to the store database before its first effect, so a
// run cut short at any point can be finished by the next one.
struct JournalRun {
    qint64 runId = 0;
    QString started;            // "yyyy-MM-dd HH:mm:ss"
    QString host;
    bool summarized = false;    // export lines follow the postings instead of preceding them
    QString markerBefore;
    QString markerAfter;
    QString exportFile;         // empty: the run writes no export lines
    qint64 exportOffset = -1;   // the export file's length when its pending batch began
    QString logFile;
    qint64 logOffset = 0;       // the log's length when the run began
    int deductions = 0;
    Currency total;
    QList<JournalGroup> groups;

    bool allPosted() const;
};

// The run journal: two tables of this program's own in the store database, shared by every
// machine of the store and written in the same transactions as the postings.
//   ZolPayrollRuns       one row per run: markers, files and their lengths, state
//                        ("P" under way, "F" finished, "E" nothing to deduct)
//   ZolPayrollRunGroups  one row per employee group: total, export text, posted/exported
// Every function returns the reason it failed, or an empty text.
class RunJournal {
public:
    explicit RunJournal(Database& db) : db_(db) {}

    // Creates the tables when they are missing.
    QString ensureTables();
    // The run that was begun and not finished, if any.
    QString unfinishedRun(std::optional<JournalRun>& run);
    // Records the plan (assigns runId) in one transaction.
    QString recordPlan(JournalRun& run);
    // Records a run that found nothing to deduct.
    QString recordEmptyRun(const QString& marker);
    // The export batch about to be written starts at `offset` of the export file.
    QString beginExportBatch(JournalRun& run, qint64 offset);
    // The batch is on disk: its groups are exported and no batch is pending.
    QString endExportBatch(JournalRun& run, const QList<int>& seqs);
    // Inside the posting's own transaction: this group is posted with that invoice.
    bool markPosted(const JournalRun& run, const JournalGroup& group, const QString& invoice);
    // The same for several groups at once, invoices in the order of the groups; false (error
    // set) unless every one of them was waiting to be posted.
    bool markPosted(const JournalRun& run, const QList<const JournalGroup*>& groups, const QStringList& invoices);
    QString finish(JournalRun& run);

private:
    QString execute(const QString& statement, const QVariantList& binds);

    Database& db_;
};

} // namespace zol
