#pragma once

#include <QString>

namespace zol {

class Database;

// What the payroll run needs of an account, read by its account code (Names key 1).
struct AccountLookup {
    bool found = false;
    bool employee = false;   // MAIL is "E "
    QString business;        // the payroll employee number, as stored (40 characters)
    QString arCode;          // trimmed
    QString lastName;
    QString firstName;
    QString error;           // the account could not be read (not the same as not found)
};

AccountLookup lookUpAccount(Database& db, const QString& accountCode);

} // namespace zol
