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

// Line 1 of a sale (key 0: sale and line number): its description and line total, the two
// columns a payment on account needs. False when the sale has no line 1 or it could not be
// read (then `error` says why).
bool firstItemLine(Database& db, std::int32_t saleId, QString& description, Currency& lineTotal, QString& error)
{
    using namespace sales_item_column;
    const TableDef& def = *db.tableDef(table::SalesItem);
    const Dialect& dialect = db.dialect();
    QSqlQuery* query = db.preparedQuery(QStringLiteral("payroll first item line"), [&] {
        return dialect.selectOne(ColumnNames(db, table::SalesItem, {Description, LineTotal}) + QStringLiteral(" FROM ")
                                 + db.tableInfo(table::SalesItem).SqlName + QStringLiteral(" WHERE ")
                                 + ColumnNames(db, table::SalesItem, {SaleID}) + QLatin1Char('=')
                                 + dialect.param(def.columns[SaleID]) + QStringLiteral(" AND ")
                                 + ColumnNames(db, table::SalesItem, {LineNum}) + QStringLiteral("=1"));
    });
    db.clearError();
    if (!query || !db.exec(*query, {saleId})) {
        error = db.lastError().text;
        return false;
    }
    const bool found = query->next();
    if (found) {
        RecordBuffer& item = db.buffer(table::SalesItem);
        item.setValue(Description, query->value(0));
        item.setValue(LineTotal, query->value(1));
        description = item.text(Description);
        lineTotal = item.money(LineTotal);
        if (!lineTotal.isValid())
            error = QStringLiteral("its line total %1 is not an amount this program can hold").arg(query->value(1).toString());
    }
    query->finish();
    return found && error.isEmpty();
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
    // whole history behind the marker is never held in memory.
    using namespace sales_head_column;
    QList<int> columns = {SALEID, Invoice, SaleDate, Time, ARCode, Description, TotalSale, Tenders};
    for (int t = 1; t <= 5; ++t)
        columns << tendType(t) << tendAmount(t);
    const QString statement = QStringLiteral("SELECT ") + ColumnNames(db, table::SalesHead, columns) + QStringLiteral(" FROM ")
        + db.tableInfo(table::SalesHead).SqlName
        + QStringLiteral(" WHERE invoice > ? AND status =' ' AND ltrim(ARCode) > ' ' ORDER BY saleid ");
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
    const auto takeSale = [&]() -> bool {
        const RecordBuffer& sale = head;
        state.dialogs->processEvents();
        if (++salesRead % 500 == 0)
            reportProgress(state, QStringLiteral("Gathering\u2026 %1 sales").arg(QLocale().toString(salesRead)));

        // Accounts do not change while the sales are gathered: each is read once.
        const QString arCode = sale.text(ARCode);
        auto known = result.accounts.constFind(arCode);
        if (known == result.accounts.constEnd())
            known = result.accounts.insert(arCode, lookUpAccount(db, arCode));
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
            if (!firstItemLine(db, sale.int32(sales_head_column::SALEID), lineDescription, lineTotal, readError)) {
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
    if (!StreamStatement(db, table::SalesHead, statement, {markerValue}, takeSale) && result.ok)
        stop(QStringLiteral("The sales could not be read: ") + db.lastError().text);
    // Down to its size before the run plans: the room the list grew into is a third of it.
    result.deductions.squeeze();
    return result;
}

} // namespace zol
