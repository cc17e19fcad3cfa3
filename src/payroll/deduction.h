#pragma once

#include "platform/currency.h"

#include <QList>
#include <QString>
#include <vector>

namespace zol {

// One employee charge (or payment on account) that goes to payroll.
struct Deduction {
    QString employeeNumber; // the account's BUSINESS: first 9 characters when exporting, else trimmed
    Currency amount;        // positive for a charge, negative for a payment on account
    QString dateText;       // "mm/dd/yyyy" or "dd/mm/yyyy"
    short time = 0;         // hhmm
    QString payCode;
    QString accountCode;    // the account's ARCode, trimmed
};

using DeductionList = QList<Deduction>;

// The numeric value of an account code as the suite's sort sees it: the leading number of
// the text (blanks skipped, as the suite's number reader does), 0 when it has none.
double accountCodeValue(const QString& accountCode);

// Sorts by the numeric value of the account code, by insertion in the order found: each
// deduction goes before the first placed one whose value is equal or greater, so equal
// values end in reverse order of finding. Account codes that are not numbers all count as
// 0 and can interleave; the posting then treats each run of one code as its own group.
DeductionList sortDeductions(const DeductionList& found);
// The same order as positions in `found`, for a caller that walks the list without copying it.
std::vector<qsizetype> sortedOrder(const DeductionList& found);

// False for a sale time hhmm that no clock shows (hours above 23 or minutes above 59).
bool possibleSaleTime(short hhmm);
// "hh:mm AM/PM" for a sale time hhmm of 1 or more; empty for 0 or less, or an impossible time.
QString saleTime12(short hhmm);
// "HH:MM" (24-hour) for a sale time of 1 or more; empty for 0 or less, or an impossible time.
QString saleTime24(short hhmm);
// The 7-digit zero-padded invoice text of a number.
QString invoiceText(qint64 number);

} // namespace zol
