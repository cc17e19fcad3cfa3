/*
 * Posts one payment inside its own transaction: it numbers the sale after the last one, inserts
 * the header and two item lines through the shared fillers, lowers the account's balance, adds a
 * history row when the company keeps one, runs the journal callback and commits. Every failure
 * returns through `failed` before the commit is reached, so nothing of the payment is committed; a
 * success carries the invoice.
 */
#include "payroll/payment_posting.h"

#include "db/database.h"
#include "db/record_ops.h"
#include "payroll/deduction.h"
#include "payroll/payment_rows.h"
#include "payroll/payroll_context.h"
#include "tables/consolidated_history_table.h"
#include "tables/sales_head_table.h"
#include "tables/sales_item_table.h"

namespace zol {

namespace {

// Builds a not-posted result whose error is the step's message plus the database's own error text
// when one is set.
PostingResult failed(Database& db, const QString& what)
{
    PostingResult result;
    result.error = what;
    if (db.lastError().isSet())
        result.error += QStringLiteral(": ") + db.lastError().text;
    return result;
}

} // namespace

PostingResult PostDeductionPayment(PayrollContext& state, const QString& accountCode, Currency amount,
                                   const PostingRecord& record)
{
    Database& db = *state.database;
    const PaymentStamp stamp = paymentStampNow(state);

    TransactionGuard transaction(db);
    if (!transaction.active())
        return failed(db, QStringLiteral("the transaction could not begin"));

    // The new numbers follow the last sale; reading it inside the transaction keeps another
    // program from slipping a sale with the same numbers in between.
    std::int32_t lastSaleId = 0;
    QString lastInvoice;
    if (!lastSaleNumbers(db, lastSaleId, lastInvoice))
        return failed(db, QStringLiteral("there is no sale to number the payment from"));
    // Example: last SALEID 500 with an invoice that trims to 1200 gives sale 501 and invoice
    // number 1201.
    const std::int32_t saleId = lastSaleId + 1;
    const QString invoice = invoiceText(lastInvoice.trimmed().toLongLong() + 1);

    RecordBuffer& head = db.buffer(table::SalesHead);
    fillPaymentHeader(head, stamp, saleId, invoice, accountCode);
    if (!RecordOp(db, table::SalesHead, op::Insert, 0))
        return failed(db, QStringLiteral("the payment sale %1 could not be written").arg(invoice));
    // Read from the header buffer as filled, for the history row written after the balance.
    const QString reference = head.text(sales_head_column::Reference);

    RecordBuffer& item = db.buffer(table::SalesItem);
    for (int line = 1; line <= 2; ++line) {
        fillPaymentLine(item, stamp, saleId, line, amount);
        if (!RecordOp(db, table::SalesItem, op::Insert, 0))
            return failed(db, QStringLiteral("line %1 of payment %2 could not be written").arg(line).arg(invoice));
    }

    // An account that is not there is left alone, as the suite does.
    AccountBalance account;
    // `lowered` starts as the read's success; a missing account leaves it true, so the posting
    // goes on without a balance change.
    bool lowered = readBalance(db, accountCode, account);
    if (lowered && account.found) {
        const Currency after = loweredBalance(db, account.balance, amount);
        if (!after.isValid()) {
            // Setting the error first makes `failed` report why the amount could not be held.
            db.setError(QStringLiteral("The balance of account %1 cannot be held as an amount.").arg(accountCode));
            lowered = false;
        } else {
            lowered = writeBalance(db, accountCode, account, after);
        }
    }
    if (!lowered)
        return failed(db, QStringLiteral("the balance of account %1 could not be lowered").arg(accountCode));

    if (stamp.history) {
        fillPaymentHistory(db.buffer(table::ConsolidatedSales), stamp, invoice, reference, accountCode, amount);
        if (!RecordOp(db, table::ConsolidatedSales, op::Insert, 0))
            return failed(db, QStringLiteral("the history row of payment %1 could not be written").arg(invoice));
    }

    // Running `record` before the commit puts its journal write in the same transaction, so a
    // false from it leaves the payment uncommitted too.
    if (record && !record(invoice))
        return failed(db, QStringLiteral("payment %1 could not be recorded in the run journal").arg(invoice));
    if (!transaction.commit())
        return failed(db, QStringLiteral("payment %1 could not be committed").arg(invoice));
    PostingResult result;
    result.posted = true;
    result.invoice = invoice;
    return result;
}

} // namespace zol
