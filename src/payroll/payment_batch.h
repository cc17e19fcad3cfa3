#pragma once

#include "platform/currency.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace zol {

struct PayrollContext;

// One employee's payment in a batch: the account and the total to post.
struct BatchPayment {
    QString accountCode;
    Currency amount;
};

// Posts the payments of a batch of employees at once, inside the caller's transaction: the
// same payment sales, item lines, balances and history rows as posting them one after the
// other, numbered on from the last sale, written with a handful of multi-row statements
// instead of ten statements an employee. `record` runs last, given the payments' invoices in
// order (the run journal's note that they are posted).
// All or nothing: false (with `why`) means the caller must roll its transaction back and post
// the employees one at a time, where a failure stays with the employee it belongs to.
using BatchRecord = std::function<bool(const QStringList& invoices)>;
bool PostPaymentBatch(PayrollContext& state, const QList<BatchPayment>& payments, const BatchRecord& record,
                      QStringList& invoices, QString& why);

} // namespace zol
