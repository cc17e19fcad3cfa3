#include "payroll/payment_posting.h"

#include "db/database.h"
#include "db/record_ops.h"
#include "config/data_path.h"
#include "platform/dates.h"
#include "payroll/deduction.h"
#include "payroll/payroll_context.h"
#include "tables/common_table.h"
#include "tables/consolidated_history_table.h"
#include "tables/names_table.h"
#include "tables/sales_head_table.h"
#include "tables/sales_item_table.h"

#include <QDateTime>
#include <QSqlQuery>

namespace zol {

namespace {

const QString kReference = QStringLiteral("Payroll Deduction");

PostingResult failed(Database& db, const QString& what)
{
    PostingResult result;
    result.error = what;
    if (db.lastError().isSet())
        result.error += QStringLiteral(": ") + db.lastError().text;
    return result;
}

void fillItemLine(RecordBuffer& item, int lineNumber, const QString& sl, int invUid, Currency amount)
{
    using namespace sales_item_column;
    item.setValue(LineNum, lineNumber);
    item.setText(SL, sl);
    item.setInt32(InvUID, invUid);
    item.setMoney(ListPrice, amount);
    item.setMoney(ItemPrice, amount);
    item.setMoney(LineTotal, amount);
}

// The SALEID and invoice of the last sales header in key 0 order (SALEID): the two values
// the payment's numbers follow, without reading the other sixty columns.
bool lastSaleNumbers(Database& db, std::int32_t& saleId, QString& invoice)
{
    using namespace sales_head_column;
    const Dialect& dialect = db.dialect();
    QSqlQuery* query = db.preparedQuery(QStringLiteral("payroll last sale numbers"), [&] {
        return dialect.selectOne(ColumnNames(db, table::SalesHead, {SALEID, Invoice}) + QStringLiteral(" FROM ")
                                 + db.tableInfo(table::SalesHead).SqlName + QStringLiteral(" ORDER BY ")
                                 + ColumnNames(db, table::SalesHead, {SALEID}) + QStringLiteral(" DESC"));
    });
    db.clearError();
    if (!query || !db.exec(*query, {}))
        return false;
    const bool found = query->next();
    if (found) {
        saleId = query->value(0).toInt();
        invoice = query->value(1).toString();
    }
    query->finish();
    return found;
}

enum class BalanceChange { Lowered, NoAccount, Failed };

// The account's balance lowered by the amount and its POLL set to "Y", reading and writing
// only those columns. The update names the balance it read, so a balance another program
// changed meanwhile is not overwritten: no row affected is the record layer's
// "Row cannot be located for updating" failure.
BalanceChange lowerBalance(Database& db, const QString& accountCode, Currency amount)
{
    using namespace names_column;
    const TableDef& def = *db.tableDef(table::Names);
    const Dialect& dialect = db.dialect();
    const QString table = db.tableInfo(table::Names).SqlName;
    const QString arCode = dialect.column(def.columns[ARCode].name);
    const QString balance = dialect.column(def.columns[BALANCE].name);
    QSqlQuery* read = db.preparedQuery(QStringLiteral("payroll account balance"), [&] {
        return dialect.selectOne(balance + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + arCode
                                 + QLatin1Char('=') + dialect.param(def.columns[ARCode]));
    });
    const QString code = fixedWidth(accountCode, def.columns[ARCode].width);
    db.clearError();
    if (!read || !db.exec(*read, {code}))
        return BalanceChange::Failed;
    if (!read->next()) {
        read->finish();
        return BalanceChange::NoAccount;
    }
    RecordBuffer& account = db.buffer(table::Names);
    const bool noBalance = read->value(0).isNull();   // reads as 0, but must be found as NULL
    account.setValue(BALANCE, read->value(0));
    read->finish();
    const Currency before = account.money(BALANCE);
    const Currency after = (before - amount).roundedTo(def.columns[BALANCE].scale);
    if (!before.isValid() || !after.isValid()) {
        db.setError(QStringLiteral("The balance of account %1 cannot be held as an amount.").arg(accountCode));
        return BalanceChange::Failed;
    }
    QSqlQuery* write = db.preparedQuery(noBalance ? QStringLiteral("payroll account balance set")
                                                  : QStringLiteral("payroll account balance update"),
                                        [&] {
        return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + balance + QLatin1Char('=')
            + dialect.param(def.columns[BALANCE]) + QStringLiteral(", ") + dialect.column(def.columns[POLL].name)
            + QStringLiteral("='Y' WHERE ") + arCode + QLatin1Char('=') + dialect.param(def.columns[ARCode])
            + QStringLiteral(" AND ") + balance
            + (noBalance ? QStringLiteral(" IS NULL") : QLatin1Char('=') + dialect.param(def.columns[BALANCE]));
    });
    QVariantList binds = {dialect.moneyValue(after), code};
    if (!noBalance)
        binds << dialect.moneyValue(before);
    if (!write || !db.exec(*write, binds))
        return BalanceChange::Failed;
    if (write->numRowsAffected() != 1) {
        db.setError(RowNotLocatedForUpdate());
        return BalanceChange::Failed;
    }
    return BalanceChange::Lowered;
}

} // namespace

PostingResult PostDeductionPayment(PayrollContext& state, const QString& accountCode, Currency amount,
                                   const PostingRecord& record)
{
    Database& db = *state.database;
    const CompanyRecord company(db.buffer(table::Common));
    const std::int16_t store = company.storeNumber();

    TransactionGuard transaction(db);
    if (!transaction.active())
        return failed(db, QStringLiteral("the transaction could not begin"));

    // The new numbers follow the last sale; reading it inside the transaction keeps another
    // program from slipping a sale with the same numbers in between.
    std::int32_t lastSaleId = 0;
    QString lastInvoice;
    if (!lastSaleNumbers(db, lastSaleId, lastInvoice))
        return failed(db, QStringLiteral("there is no sale to number the payment from"));
    RecordBuffer& head = db.buffer(table::SalesHead);
    const qint64 invoiceNumber = lastInvoice.trimmed().toLongLong() + 1;
    const std::int32_t saleId = lastSaleId + 1;
    const QString invoice = invoiceText(invoiceNumber);
    const QDateTime now = QDateTime::currentDateTime();
    const QString saleDate = toYmd(now.date());

    {
        using namespace sales_head_column;
        head.clear();
        head.setInt32(SALEID, saleId);
        head.setText(Invoice, invoice);
        head.setText(SaleDate, saleDate);
        head.setInt16(Time, static_cast<std::int16_t>(now.time().hour() * 100 + now.time().minute()));
        head.setText(Scode, state.userCode);
        head.setInt16(Store, store);
        head.setInt16(Station, static_cast<std::int16_t>(state.dataPathObject().Station.trimmed().toInt()));
        head.setText(ARCode, accountCode);
        head.setMoney(TotalSale, Currency());
        head.setMoney(SubTotal, Currency());
        head.setText(Poll, QStringLiteral("Y"));
        head.setText(Taxed, QStringLiteral("N"));
        head.setValue(Taxes, 0);
        head.setValue(Tenders, 0);
        head.setText(Reference, kReference);
        head.setText(Description, QStringLiteral("PAYROL"));
    }
    if (!RecordOp(db, table::SalesHead, op::Insert, 0))
        return failed(db, QStringLiteral("the payment sale %1 could not be written").arg(invoice));
    const QString reference = head.text(sales_head_column::Reference);

    RecordBuffer& item = db.buffer(table::SalesItem);
    {
        using namespace sales_item_column;
        item.clear();
        item.setInt32(SaleID, saleId);
        item.setText(Description, kReference);
        item.setText(Poll, QStringLiteral("Y"));
        item.setText(Taxed, QStringLiteral("N"));
        item.setText(SaleDate, saleDate);
        item.setText(SCode, state.userCode);
        item.setInt16(StoreNum, store);
        item.setValue(Shipped, 1);
        item.setValue(Cost, 0);
        item.setValue(Linetax, 0);
    }
    fillItemLine(item, 1, QStringLiteral("~ROA"), 2, amount);
    if (!RecordOp(db, table::SalesItem, op::Insert, 0))
        return failed(db, QStringLiteral("line 1 of payment %1 could not be written").arg(invoice));
    fillItemLine(item, 2, QStringLiteral("~PAYROL"), 5, -amount);
    if (!RecordOp(db, table::SalesItem, op::Insert, 0))
        return failed(db, QStringLiteral("line 2 of payment %1 could not be written").arg(invoice));

    // An account that is not there is left alone, as the suite does.
    if (lowerBalance(db, accountCode, amount) == BalanceChange::Failed)
        return failed(db, QStringLiteral("the balance of account %1 could not be lowered").arg(accountCode));

    if (company.keepsConsolidatedHistory()) {
        using namespace consolidated_history_column;
        RecordBuffer& history = db.buffer(table::ConsolidatedSales);
        history.clear();
        history.setInt16(Store, store);
        history.setText(Invoice, invoice);
        history.setText(InvDate, saleDate);
        history.setMoney(Amount, -amount);
        history.setText(PaymentDesc, reference);
        history.setText(ARCode, accountCode);
        if (!RecordOp(db, table::ConsolidatedSales, op::Insert, 0))
            return failed(db, QStringLiteral("the history row of payment %1 could not be written").arg(invoice));
    }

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
