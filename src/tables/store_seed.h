#pragma once

#include "db/connection_settings.h"
#include "platform/currency.h"

#include <QList>
#include <QString>

namespace zol {

class Database;
struct DbContext;

// Builds small SQLite stores: the demo store and the tests' fixture stores. Everything goes
// through the record layer, as the suite's own programs would write it.

struct CompanySeed {
    QString name = QStringLiteral("Demo Store");
    short storeNumber = 1;
    QString storeType;      // "", "S" networked store, "H" head office
    bool dayFirst = false;  // dates day before month
};

// Points the per-user store of `state` at a SQLite database "<dbName>.sqlite" in `folder`
// (which is also the data folder), creates it with the company record, and opens every
// table as start-up does. False with the reason in *error.
bool CreateSqliteStore(DbContext& state, const QString& folder, const QString& dbName,
                       const CompanySeed& company, QString* error);
// The same on any provider: `settings` names the database (which must exist on a server
// provider); `folder` is the data folder.
bool CreateStore(DbContext& state, const ConnectionSettings& settings, const QString& folder,
                 const CompanySeed& company, QString* error);

struct AccountSeed {
    QString arCode;
    QString business;       // the payroll employee number of an employee
    QString lastName;
    QString firstName;
    QString mail;           // "E " for an employee
    Currency balance;
    Currency limit;
    QString deleteFlag;
};
bool AddAccount(Database& db, const AccountSeed& account);

struct ItemSeed {
    QString sl;             // the item code
    QString description;
    int invUid = 0;
    Currency lineTotal;
};

struct SaleSeed {
    int saleId = 0;
    QString invoice;        // 7 digits
    QString saleDate;       // "yyyymmdd"
    short time = 0;         // hhmm
    QString arCode;
    QString description;
    QString status = QStringLiteral(" ");
    Currency totalSale;
    QList<QPair<short, Currency>> tenders; // tender type, amount (type 0 is the account charge)
    QList<ItemSeed> items;
    short store = 1;
    short station = 1;
};
// Writes the header and its item lines; false when any of them could not be written.
bool AddSale(Database& db, const SaleSeed& sale);

} // namespace zol
