#include "payroll/deduction_gathering.h"

#include "db/database.h"
#include "db/record_ops.h"
#include "payroll/account_lookup.h"
#include "payroll/payroll_context.h"
#include "tables/common_table.h"
#include "tables/names_table.h"
#include "tables/sales_head_table.h"
#include "tables/sales_item_table.h"

#include <QHash>
#include <QLocale>
#include <QSqlQuery>

namespace zol {

QString deductionDateText(const QString& ymd, bool dayFirst)
{
    const QString year = ymd.left(4);
    const QString month = ymd.mid(4, 2);
    const QString day = ymd.mid(6, 2);
    return dayFirst ? day + QLatin1Char('/') + month + QLatin1Char('/') + year
                    : month + QLatin1Char('/') + day + QLatin1Char('/') + year;
}

namespace {

// The sale behind the marker, whose date opens the report's range.
QString saleDateBehindMarker(Database& db, const QString& marker)
{
    RecordBuffer& head = db.buffer(table::SalesHead);
    const RecordBuffer saved = head;
    short found = 0;
    if (marker.trimmed().isEmpty()) {
        // Nothing deducted yet: the range starts at the first sale (the last one, which an
        // older rule took, would print a range that hides most of the charges listed).
        head.setText(sales_head_column::Invoice, QStringLiteral("0000000"));
        found = RecordOp(db, table::SalesHead, op::GreaterOrEqual, 4);
    } else {
        head.setText(sales_head_column::Invoice, invoiceText(marker.trimmed().toLongLong() + 1));
        found = RecordOp(db, table::SalesHead, op::Equal, 4);
    }
    const QString date = found ? head.text(sales_head_column::SaleDate) : QString();
    head = saved;
    return date;
}

// Line 1 of a payment on account, as the gathering's statement joined it: its description
// and line total, the two columns a payment needs. False when the sale has no line 1 or its
// line total cannot be held as an amount (then `error` says why).
bool firstItemLine(Database& db, const QSqlQuery& row, int first, QString& description, Currency& lineTotal,
                   QString& error)
{
    using namespace sales_item_column;
    if (row.value(first).isNull())
        return false;
    RecordBuffer& item = db.buffer(table::SalesItem);
    item.setValue(Description, row.value(first + 1));
    item.setValue(LineTotal, row.value(first + 2));
    description = item.text(Description);
    lineTotal = item.money(LineTotal);
    if (!lineTotal.isValid())
        error = QStringLiteral("its line total %1 is not an amount this program can hold").arg(row.value(first + 2).toString());
    return error.isEmpty();
}

} // namespace

GatheredDeductions GatherStoreDeductions(PayrollContext& state)
{
    Database& db = *state.database;
    GatheredDeductions result;
    const QString marker = state.payroll.lastInvoice;
    result.highestInvoice = marker;
    result.firstSaleDate = saleDateBehindMarker(db, marker);

    const bool dayFirst = CompanyRecord(db.buffer(table::Common)).dayFirst();
    const QString payCode = state.payroll.storeDescription.trimmed().isEmpty() ? QStringLiteral("D")
                                                                              : state.payroll.storeDescription;
    // Only the columns a deduction needs, walked forward one row at a time: the store's
    // whole history behind the marker is never held in memory. Line 1 of each payment on
    // account comes joined to its sale rather than read by a statement of its own; it is
    // joined only where the description holds "ROA" anywhere, in any case: every sale the
    // rule below takes for a payment on account. On a server, where each statement is a
    // round trip, the sale's account comes joined too; a database in this process looks
    // each account up once instead, which costs less than a join's probe for every sale.
    const bool joinAccounts = !db.dialect().inProcess();
    using namespace sales_head_column;
    QList<int> columns = {SALEID, Invoice, SaleDate, Time, ARCode, Description, TotalSale, Tenders};
    for (int t = 1; t <= 5; ++t)
        columns << tendType(t) << tendAmount(t);
    const auto inHead = [&](int column) { return QStringLiteral("h.") + ColumnNames(db, table::SalesHead, {column}); };
    const auto inItem = [&](int column) { return QStringLiteral("i.") + ColumnNames(db, table::SalesItem, {column}); };
    QStringList selected;
    for (int column : columns)
        selected << inHead(column);
    const int lineField = int(selected.size());
    selected << inItem(sales_item_column::SaleID) + QStringLiteral(" AS zolLineSale")
             << inItem(sales_item_column::Description) + QStringLiteral(" AS zolLineDescription")
             << inItem(sales_item_column::LineTotal) + QStringLiteral(" AS zolLineTotal");
    const int accountField = int(selected.size());
    QString accountJoin;
    if (joinAccounts) {
        selected << accountColumns(db, QStringLiteral("n"));
        accountJoin = QStringLiteral(" LEFT JOIN ") + db.tableInfo(table::Names).SqlName + QStringLiteral(" n ON n.")
            + ColumnNames(db, table::Names, {names_column::ARCode}) + QStringLiteral(" = ") + inHead(ARCode);
    }
    const QString statement = QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + db.tableInfo(table::SalesHead).SqlName + QStringLiteral(" h") + accountJoin + QStringLiteral(" LEFT JOIN ")
        + db.tableInfo(table::SalesItem).SqlName + QStringLiteral(" i ON ") + inItem(sales_item_column::SaleID)
        + QStringLiteral(" = ") + inHead(SALEID) + QStringLiteral(" AND ") + inItem(sales_item_column::LineNum)
        + QStringLiteral(" = 1 AND ") + inHead(Description) + QStringLiteral(" LIKE '%ROA%' WHERE ") + inHead(Invoice)
        + QStringLiteral(" > ? AND ") + inHead(Status) + QStringLiteral(" = ' ' AND ltrim(") + inHead(ARCode)
        + QStringLiteral(") > ' ' ORDER BY ") + inHead(SALEID);
    // A null text would bind as NULL, which compares as nothing: an empty marker is "".
    const QString markerValue = marker.isNull() ? QStringLiteral("") : marker;

    RecordBuffer& head = db.buffer(table::SalesHead);
    head.clear();
    const auto stop = [&result](const QString& why) {
        result.ok = false;
        result.error = why;
        return false;
    };
    QHash<QString, QString> employeeNumbers;   // by account
    QHash<QString, QString> dateTexts;         // by sale date
    qint64 salesRead = 0;
    const auto takeSale = [&](const QSqlQuery& row) -> bool {
        const RecordBuffer& sale = head;
        state.dialogs->processEvents();
        if (++salesRead % 500 == 0)
            reportProgress(state, QStringLiteral("Gathering\u2026 %1 sales").arg(QLocale().toString(salesRead)));

        // Accounts do not change while the sales are gathered: each is read once.
        const QString arCode = sale.text(ARCode);
        auto known = result.accounts.constFind(arCode);
        if (known == result.accounts.constEnd())
            known = result.accounts.insert(arCode, joinAccounts ? accountFromRow(db, row, accountField)
                                                                : lookUpAccount(db, arCode));
        const AccountLookup account = known.value();
        // A read that failed is not "no such account": passing over the sale would move the
        // marker past a charge that was never deducted.
        if (!account.error.isEmpty())
            return stop(QStringLiteral("The account %1 of invoice %2 could not be read: %3")
                            .arg(arCode.trimmed(), sale.text(Invoice), account.error));
        if (!account.employee)
            return true;
        const QString invoice = sale.text(Invoice);
        if (invoice > result.highestInvoice)
            result.highestInvoice = invoice;

        Deduction base;
        // Texts that many deductions share are made once and shared: at a million sales
        // they are most of the gathering's memory.
        QString& number = employeeNumbers[account.arCode];
        if (number.isNull())
            number = state.payroll.createExport ? account.business.left(9) : account.business.trimmed();
        base.employeeNumber = number;
        const QString saleDate = sale.text(sales_head_column::SaleDate);
        QString& dateText = dateTexts[saleDate];
        if (dateText.isNull())
            dateText = deductionDateText(saleDate, dayFirst);
        base.dateText = dateText;
        base.time = sale.int16(sales_head_column::Time);
        if (!possibleSaleTime(base.time)) {
            result.warnings << QStringLiteral("Invoice %1 of account %2 has the impossible sale time %3: it is "
                                              "deducted without a time.")
                                   .arg(sale.text(sales_head_column::Invoice), account.arCode)
                                   .arg(base.time);
            base.time = 0;
        }
        base.payCode = payCode;
        base.accountCode = account.arCode;

        const QString description = sale.text(sales_head_column::Description).trimmed();
        const Currency totalSale = sale.money(sales_head_column::TotalSale);
        if (description == QLatin1String("ROA") && !totalSale.isZero()) {
            QString lineDescription;
            Currency lineTotal;
            QString readError;
            if (!firstItemLine(db, row, lineField, lineDescription, lineTotal, readError)) {
                if (readError.isEmpty()) {
                    // Passed over as the payment's line decides, but never in silence: the
                    // marker moves past it.
                    result.warnings << QStringLiteral("Payment on account, invoice %1 of account %2, has no item "
                                                      "line 1: it was not deducted.")
                                           .arg(sale.text(sales_head_column::Invoice), account.arCode);
                    return true;
                }
                return stop(QStringLiteral("Line 1 of invoice %1 could not be read: %2")
                                .arg(sale.text(sales_head_column::Invoice), readError));
            }
            if (lineDescription.trimmed().toUpper() == QLatin1String("PAYROLL ADJ"))
                return true;
            base.amount = -lineTotal;
            result.deductions.append(base);
            result.total += base.amount;
            return true;
        }
        const int tenders = sale.int16(sales_head_column::Tenders);
        if (tenders < 1 || description == QLatin1String("ROAL") || description.contains(QLatin1String("Layaway")))
            return true;
        for (int t = 1; t <= std::min(tenders, 5); ++t) {
            const Currency tendered = sale.money(sales_head_column::tendAmount(t));
            if (sale.int16(sales_head_column::tendType(t)) != 0 || tendered.isZero())
                continue;
            Deduction d = base;
            d.amount = tendered;
            result.deductions.append(d);
            result.total += d.amount;
        }
        return true;
    };
    // A row that cannot be read (an amount no currency can hold) stops the run: leaving the
    // sale out would move the marker past a charge never deducted.
    result.ok = true;   // until a sale cannot be read
    if (!StreamStatementRows(db, table::SalesHead, statement, {markerValue}, takeSale) && result.ok)
        stop(QStringLiteral("The sales could not be read: ") + db.lastError().text);
    // Down to its size before the run plans: the room the list grew into is a third of it.
    result.deductions.squeeze();
    return result;
}

} // namespace zol
