/*
 * Posts a batch of payments inside the caller's transaction, producing the same rows as posting
 * each alone by sharing the fillers and balance functions of payment_rows. Sale numbers run on
 * from the last sale, balances are read once up front, and header, item and history rows are
 * queued in three RowInserters filled from the database's table buffers. After the loop the queued
 * headers and items are flushed, the balances written, the history flushed and `record` run, in
 * that order.
 */
#include "payroll/payment_batch.h"

#include "db/database.h"
#include "db/row_inserter.h"
#include "payroll/deduction.h"
#include "payroll/payment_rows.h"
#include "payroll/payroll_context.h"
#include "tables/consolidated_history_table.h"
#include "tables/sales_head_table.h"
#include "tables/sales_item_table.h"

#include <QHash>
#include <QSet>

namespace zol {

bool PostPaymentBatch(PayrollContext& state, const QList<BatchPayment>& payments, const BatchRecord& record,
                      QStringList& invoices, QString& why)
{
    Database& db = *state.database;
    invoices.clear();
    // Every failure goes through here, so `why` carries the database's error text when one is set
    // and `invoices` is emptied of a batch that did not stand.
    const auto fail = [&](const QString& what) {
        why = what + (db.lastError().isSet() ? QStringLiteral(": ") + db.lastError().text : QString());
        invoices.clear();
        return false;
    };
    // An empty batch succeeds with no invoices, reads nothing and does not call `record`.
    if (payments.isEmpty())
        return true;
    const PaymentStamp stamp = paymentStampNow(state);

    std::int32_t lastSaleId = 0;
    QString lastInvoice;
    if (!lastSaleNumbers(db, lastSaleId, lastInvoice))
        return fail(QStringLiteral("there is no sale to number the payments from"));
    // Trimmed because toLongLong rejects surrounding spaces; a text that is still no number reads
    // as 0.
    const qint64 lastInvoiceNumber = lastInvoice.trimmed().toLongLong();

    // Every balance the batch lowers, read once; an account paid twice in a batch (codes
    // that interleave) is lowered twice from what the first payment left.
    QStringList codes;
    QSet<QString> seen;
    for (const BatchPayment& payment : payments) {
        if (seen.contains(payment.accountCode))
            continue;
        seen.insert(payment.accountCode);
        codes << payment.accountCode;
    }
    QHash<QString, AccountBalance> read;
    if (!readBalances(db, codes, read))
        return fail(QStringLiteral("the balances could not be read"));
    QHash<QString, Currency> lowered;

    RowInserter heads(db, table::SalesHead);
    RowInserter items(db, table::SalesItem);
    RowInserter history(db, table::ConsolidatedSales);
    RecordBuffer& head = db.buffer(table::SalesHead);
    RecordBuffer& item = db.buffer(table::SalesItem);
    for (qsizetype i = 0; i < payments.size(); ++i) {
        const BatchPayment& payment = payments[i];
        // Example: last SALEID 500 and invoice 1200 give payments 0, 1 and 2 the sales 501 to 503
        // and invoice numbers 1201 to 1203.
        const std::int32_t saleId = lastSaleId + std::int32_t(i) + 1;
        const QString invoice = invoiceText(lastInvoiceNumber + i + 1);
        fillPaymentHeader(head, stamp, saleId, invoice, payment.accountCode);
        if (!heads.add())
            return fail(QStringLiteral("the payment sale %1 could not be written").arg(invoice));
        for (int line = 1; line <= 2; ++line) {
            fillPaymentLine(item, stamp, saleId, line, payment.amount);
            if (!items.add())
                return fail(QStringLiteral("line %1 of payment %2 could not be written").arg(line).arg(invoice));
        }
        // An account that is not there is left alone, as the suite does.
        if (const auto account = read.constFind(payment.accountCode); account != read.constEnd()) {
            // Example: a read balance of 100.00 and two payments of 30.00 and 20.00 to that code
            // give 70.00, then 50.00 starting from the stored entry.
            const Currency before = lowered.value(payment.accountCode, account->balance);
            const Currency after = loweredBalance(db, before, payment.amount);
            // An amount that cannot be held fails the whole batch rather than skipping the
            // account.
            if (!after.isValid())
                return fail(QStringLiteral("the balance of account %1 cannot be held as an amount").arg(payment.accountCode));
            lowered.insert(payment.accountCode, after);
        }
        if (stamp.history) {
            fillPaymentHistory(db.buffer(table::ConsolidatedSales), stamp, invoice,
                               head.text(sales_head_column::Reference), payment.accountCode, payment.amount);
            if (!history.add())
                return fail(QStringLiteral("the history row of payment %1 could not be written").arg(invoice));
        }
        invoices << invoice;
    }
    // Heads go before the items that carry their SALEID, and `record` runs only after every other
    // write has succeeded.
    if (!heads.flush())
        return fail(QStringLiteral("the payment sales could not be written"));
    if (!items.flush())
        return fail(QStringLiteral("the payments' item lines could not be written"));
    QList<BalanceChange> balances;
    // Walking `codes` writes each account once, in first-seen order; every found code has a
    // `lowered` entry because its payment inserted one.
    for (const QString& code : codes)
        if (const auto account = read.constFind(code); account != read.constEnd())
            balances.append({code, *account, lowered.value(code)});
    if (!writeBalances(db, balances))
        return fail(QStringLiteral("the balances could not be lowered"));
    if (!history.flush())
        return fail(QStringLiteral("the payments' history rows could not be written"));
    if (record && !record(invoices))
        return fail(QStringLiteral("the payments could not be recorded in the run journal"));
    return true;
}

} // namespace zol
