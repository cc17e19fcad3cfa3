#pragma once

#include "payroll/account_lookup.h"
#include "payroll/deduction.h"

#include <QHash>

#include <QString>
#include <QStringList>

namespace zol {

struct PayrollContext;

struct GatheredDeductions {
    DeductionList deductions;      // in the order found
    Currency total;
    QString highestInvoice;        // starts at the marker
    QString firstSaleDate;         // "yyyymmdd" of the sale behind the marker; empty if none
    bool ok = false;               // true once every sale behind the marker was read
    QString error;
    QStringList warnings;          // sales the run took as they are or passed over, for the administrator
    QHash<QString, AccountLookup> accounts;  // every account read, by the sale's ARCode as stored
};

// "yyyymmdd" as "mm/dd/yyyy", or "dd/mm/yyyy" when dayFirst; text cut apart, so a damaged
// date still shows what it holds.
QString deductionDateText(const QString& ymd, bool dayFirst);

// Every employee charge and payment on account of a single store behind the last-invoice
// marker: sales with a blank status and an account code whose account is an employee's.
GatheredDeductions GatherStoreDeductions(PayrollContext& state);

} // namespace zol
