#pragma once

#include "platform/currency.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace zol {

class Database;
class RecordBuffer;
struct PayrollContext;

// The pieces of an employee's payment, shared by the posting of one payment and the posting
// of a batch, so both write the same rows.

// What every payment written now has in common: when, by whom, where.
struct PaymentStamp {
    QString saleDate;       // "yyyymmdd", today
    std::int16_t time = 0;  // hhmm, now
    QString userCode;
    std::int16_t store = 0;
    std::int16_t station = 0;
    bool history = false;   // a networked store or head office: a consolidated history row too
};
PaymentStamp paymentStampNow(PayrollContext& state);

// The payment sale's header, its item line 1 ("~ROA", the amount) or 2 ("~PAYROL", the
// amount negated), and its consolidated history row, each filled into a cleared buffer.
void fillPaymentHeader(RecordBuffer& head, const PaymentStamp& stamp, std::int32_t saleId, const QString& invoice,
                       const QString& accountCode);
void fillPaymentLine(RecordBuffer& item, const PaymentStamp& stamp, std::int32_t saleId, int lineNumber,
                     Currency amount);
void fillPaymentHistory(RecordBuffer& history, const PaymentStamp& stamp, const QString& invoice,
                        const QString& reference, const QString& accountCode, Currency amount);

// The SALEID and invoice of the last sales header in key 0 order (SALEID): the numbers the
// payments follow. False when there is none or it could not be read (error set).
bool lastSaleNumbers(Database& db, std::int32_t& saleId, QString& invoice);

// An account's balance as read, for the update that lowers it.
struct AccountBalance {
    bool found = false;
    bool isNull = false;   // reads as 0, but must be found as NULL when it is written
    Currency balance;
};
// The balance of one account. False when it could not be read or cannot be held as an
// amount (error set); an account that is not there is found = false.
bool readBalance(Database& db, const QString& accountCode, AccountBalance& account);
// The balances of several accounts (trimmed codes) in a few statements, by code; accounts
// not there are left out. False when they could not be read, one cannot be held as an
// amount, or a row came back under a code not asked for (error set).
bool readBalances(Database& db, const QStringList& accountCodes, QHash<QString, AccountBalance>& balances);
// Sets the account's balance from `before` (as read) to `after` and its POLL to "Y". The
// update names the balance it read, so a balance another program changed meanwhile is not
// overwritten: no row affected is the record layer's "Row cannot be located for updating"
// failure.
bool writeBalance(Database& db, const QString& accountCode, const AccountBalance& before, Currency after);
// The same for several accounts with a few statements, each account from its balance as
// read to its new one. False (error set) when any of them was changed meanwhile.
struct BalanceChange {
    QString accountCode;
    AccountBalance before;
    Currency after;
};
bool writeBalances(Database& db, const QList<BalanceChange>& changes);
// The balance lowered by an amount, rounded to the places of the column; invalid when it
// cannot be held.
Currency loweredBalance(Database& db, Currency before, Currency amount);

} // namespace zol
