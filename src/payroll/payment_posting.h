#pragma once

#include "platform/currency.h"

#include <QString>

namespace zol {

struct ProgramState;

struct PostingResult {
    bool posted = false;
    QString invoice;   // the payment sale's invoice, when posted
    QString error;     // why not, for the run's log and the administrator
};

// Posts one employee's payment for `amount`: a payment sale (header and the two item lines
// "~ROA" and "~PAYROL"), the account's lower balance and, in a networked store or head
// office, a consolidated history row. All of it is one database transaction: it stands
// whole or not at all.
PostingResult PostDeductionPayment(ProgramState& state, const QString& accountCode, Currency amount);

} // namespace zol
