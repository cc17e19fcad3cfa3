#pragma once

#include <QString>
#include <QStringList>

namespace zol {

struct PayrollContext;

// What an import did, for the window, the unattended summary and the tests.
struct ImportSummary {
    bool ok = false;            // the import ran and reconciled the accounts
    QString error;              // why not
    int linesRead = 0;          // employee lines
    int added = 0;
    int updated = 0;            // known employees refreshed (restored ones included)
    int restored = 0;           // of those, accounts that had been marked deleted
    int markedDeleted = 0;      // leavers
    int skipped = 0;            // lines that could not be read or written
    QStringList skippedReasons; // one per skipped line
};

// Brings the payroll system's employee file into the Names table: new employees get an
// account, known ones have their name and limit refreshed (and lose a deleted mark), and
// employee accounts no longer in the file are marked deleted. The leaver reconciliation
// touches only accounts whose MAIL is "E "; an account that holds the new employee's number
// as its code and his names becomes his employee account. A file that yields no employee
// line, or whose last line was cut off, changes nothing and is reported as unsuccessful.
// A line whose employee number can be read keeps that employee from being a leaver, even
// when the rest of it cannot be read.
ImportSummary ImportEmployees(PayrollContext& state, const QString& importFile);

// The counts of an import, one "what: count" line each ("employee lines read: 5"), as the
// window's "Import Completed" shows them.
QStringList importCountLines(const ImportSummary& summary);

} // namespace zol
