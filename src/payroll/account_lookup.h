#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace zol {

class Database;
class ResultRow;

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

// Which accounts a read of many brings back whole: every one, or only employees' (any
// other account then reads as not found, which costs the gathering nothing and saves it
// reading the customers' accounts).
enum class AccountsRead { All, EmployeesOnly };

// The accounts of many codes, a fixed number a statement: for each code of `accountCodes`
// what lookUpAccount finds for it. A row is matched to its code by the code without its
// trailing blanks; where the database's comparison finds rows that this cannot place (one
// that matches no code, or two rows for one code), the codes of that statement are looked
// up one at a time, so the answer is the keyed read's in every case.
QHash<QString, AccountLookup> lookUpAccounts(Database& db, const QStringList& accountCodes,
                                             AccountsRead which = AccountsRead::All);

// The five columns of an account that a run reads, for a statement that joins the Names
// table under `alias` ("ARCode, MAIL, ..." with "alias." before each).
QString accountColumns(const Database& db, const QString& alias);
// The account in the row's fields `first` to `first` + 4 (as accountColumns names them);
// not found when its account code is NULL (an outer join that found no account).
AccountLookup accountFromRow(const Database& db, const ResultRow& row, int first);

} // namespace zol
