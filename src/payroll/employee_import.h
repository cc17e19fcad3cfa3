#pragma once

#include <QString>
#include <QStringList>

namespace zol {

struct ProgramState;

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
// employee accounts no longer in the file are marked deleted. Only accounts whose MAIL is
// "E " are ever changed. A file that yields no employee line changes nothing and is
// reported as unsuccessful.
ImportSummary ImportEmployees(ProgramState& state, const QString& importFile);

} // namespace zol
