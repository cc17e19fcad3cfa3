#pragma once

#include <QString>

class QSqlQuery;

namespace zol {

class Database;

// What the payroll run needs of an account (Names key 1: by account code).
struct AccountLookup {
    bool found = false;
    bool employee = false;   // MAIL is "E "
    QString business;        // the payroll employee number, as stored (40 characters)
    QString arCode;          // trimmed
    QString lastName;
    QString firstName;
    QString error;           // the account could not be read (not the same as not found)
};

// The account found by its code (Names key 1, "="), reading only the columns a run needs.
AccountLookup lookUpAccount(Database& db, const QString& accountCode);

// The five columns of an account that a run reads, for a statement that joins the Names
// table under `alias` ("ARCode, MAIL, ..." with "alias." before each).
QString accountColumns(const Database& db, const QString& alias);
// The account in the row's fields `first` to `first` + 4 (as accountColumns names them);
// not found when its account code is NULL (an outer join that found no account).
AccountLookup accountFromRow(const Database& db, const QSqlQuery& row, int first);

} // namespace zol
