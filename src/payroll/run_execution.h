#pragma once

#include "payroll/run_journal.h"

#include <QStringList>
#include <functional>

namespace zol {

struct PayrollContext;

// What one pass over a journaled run did.
struct RunExecution {
    bool finished = false;      // every group posted and exported, the marker saved
    QString error;              // why the pass stopped short (the next run goes on from there)
    int postedNow = 0;
    int exportedNow = 0;        // groups whose export lines were written by this pass
    QString firstInvoice;       // of the payments posted by this pass
    QString lastInvoice;
    QStringList warnings;
};

// What the caller hears as the pass goes: the report rows of the run are made from these.
struct RunEvents {
    std::function<void(const JournalGroup&)> posted;
    std::function<void(const JournalGroup&, const QString& error)> postingFailed;
};

// Carries out a run recorded in the journal, from wherever it stands: the marker saved to
// ZOL.INI, each export batch written whole (cut back to where it began and written again
// after an interruption), each group posted once in the same transaction that records it,
// a log line after each posting, and the end of the run recorded. A fresh run and a run
// that was cut short go through the same steps; `recovering` adds the log's missing lines
// and a note that the run was completed later.
RunExecution ExecuteJournaledRun(PayrollContext& state, RunJournal& journal, JournalRun& run, bool recovering,
                                 const RunEvents& events);

} // namespace zol
