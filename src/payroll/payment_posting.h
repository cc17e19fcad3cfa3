#pragma once

#include "platform/currency.h"

#include <QString>
#include <functional>

namespace zol {

struct PayrollContext;

struct PostingResult {
    bool posted = false;
    QString invoice;   // the payment sale's invoice, when posted
    QString error;     // why not, for the run's log and the administrator
};

// Posts one employee's payment for `amount`: a payment sale (header and the two item lines
// "~ROA" and "~PAYROL"), the account's lower balance and, in a networked store or head
// office, a consolidated history row. All of it is one database transaction: it stands
// whole or not at all.
// `record` runs last inside that transaction, given the new invoice: what it writes (the run
// journal's note that this group is posted) commits with the payment or not at all; false
// from it rolls the payment back.
using PostingRecord = std::function<bool(const QString& invoice)>;
PostingResult PostDeductionPayment(PayrollContext& state, const QString& accountCode, Currency amount,
                                   const PostingRecord& record = {});

} // namespace zol
