#include "payroll/deduction_gathering.h"

#include "db/database.h"
#include "db/record_ops.h"
#include "db/result_row.h"
#include "payroll/account_lookup.h"
#include "payroll/payroll_context.h"
#include "tables/common_table.h"
#include "tables/names_table.h"
#include "tables/sales_head_table.h"
#include "tables/sales_item_table.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <array>
#include <vector>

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

// What the rule below needs of a sale, taken from its row: a sale whose account is not read
// yet waits in this form until a batch of accounts has been read.
struct HeldSale {
    QString arCode;         // as stored
    QString invoice;
    QString saleDate;
    std::int16_t time = 0;
    QString description;    // trimmed
    Currency totalSale;
    int tenders = 0;
    std::array<std::int16_t, 5> tendTypes{};
    std::array<Currency, 5> tendAmounts{};
    // Line 1 of a payment on account, as the gathering's statement joined it (read only for
    // a sale that is one): whether there is one, its description and line total, and why its
    // line total cannot be held as an amount.
    bool hasLine = false;
    QString lineDescription;
    Currency lineTotal;
    QString lineError;
};

HeldSale saleFromRow(Database& db, const RecordBuffer& sale, const ResultRow& row, int lineField)
{
    using namespace sales_head_column;
    HeldSale held;
    held.arCode = sale.text(ARCode);
    held.invoice = sale.text(Invoice);
    held.saleDate = sale.text(SaleDate);
    held.time = sale.int16(Time);
    held.description = sale.text(Description).trimmed();
    held.totalSale = sale.money(TotalSale);
    held.tenders = sale.int16(Tenders);
    for (int t = 1; t <= 5; ++t) {
        held.tendTypes[t - 1] = sale.int16(tendType(t));
        held.tendAmounts[t - 1] = sale.money(tendAmount(t));
    }
    if (held.description == QLatin1String("ROA") && !held.totalSale.isZero() && !row.value(lineField).isNull()) {
        RecordBuffer& item = db.buffer(table::SalesItem);
        item.setValue(sales_item_column::Description, row.value(lineField + 1));
        item.setValue(sales_item_column::LineTotal, row.value(lineField + 2));
        held.hasLine = true;
        held.lineDescription = item.text(sales_item_column::Description);
        held.lineTotal = item.money(sales_item_column::LineTotal);
        if (!held.lineTotal.isValid())
            held.lineError = QStringLiteral("its line total %1 is not an amount this program can hold")
                                 .arg(row.value(lineField + 2).toString());
    }
    return held;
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
    // round trip, the sale's account comes joined too; a database in this process reads
    // each account once instead, a hundred a statement (see below), which costs less than a
    // join's probe for every sale.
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
    // The rule for one sale whose account has been read.
    const auto takeSale = [&](const HeldSale& sale, const AccountLookup& account) -> bool {
        // A read that failed is not "no such account": passing over the sale would move the
        // marker past a charge that was never deducted.
        if (!account.error.isEmpty())
            return stop(QStringLiteral("The account %1 of invoice %2 could not be read: %3")
                            .arg(sale.arCode.trimmed(), sale.invoice, account.error));
        if (!account.employee)
            return true;
        if (sale.invoice > result.highestInvoice)
            result.highestInvoice = sale.invoice;

        Deduction base;
        // Texts that many deductions share are made once and shared: at a million sales
        // they are most of the gathering's memory.
        QString& number = employeeNumbers[account.arCode];
        if (number.isNull())
            number = state.payroll.createExport ? account.business.left(9) : account.business.trimmed();
        base.employeeNumber = number;
        QString& dateText = dateTexts[sale.saleDate];
        if (dateText.isNull())
            dateText = deductionDateText(sale.saleDate, dayFirst);
        base.dateText = dateText;
        base.time = sale.time;
        if (!possibleSaleTime(base.time)) {
            result.warnings << QStringLiteral("Invoice %1 of account %2 has the impossible sale time %3: it is "
                                              "deducted without a time.")
                                   .arg(sale.invoice, account.arCode)
                                   .arg(base.time);
            base.time = 0;
        }
        base.payCode = payCode;
        base.accountCode = account.arCode;

        if (sale.description == QLatin1String("ROA") && !sale.totalSale.isZero()) {
            if (!sale.hasLine) {
                // Passed over as the payment's line decides, but never in silence: the
                // marker moves past it.
                result.warnings << QStringLiteral("Payment on account, invoice %1 of account %2, has no item "
                                                  "line 1: it was not deducted.")
                                       .arg(sale.invoice, account.arCode);
                return true;
            }
            if (!sale.lineError.isEmpty())
                return stop(QStringLiteral("Line 1 of invoice %1 could not be read: %2").arg(sale.invoice, sale.lineError));
            if (sale.lineDescription.trimmed().toUpper() == QLatin1String("PAYROLL ADJ"))
                return true;
            base.amount = -sale.lineTotal;
            result.deductions.append(base);
            result.total += base.amount;
            return true;
        }
        if (sale.tenders < 1 || sale.description == QLatin1String("ROAL")
            || sale.description.contains(QLatin1String("Layaway")))
            return true;
        for (int t = 1; t <= std::min(sale.tenders, 5); ++t) {
            const Currency tendered = sale.tendAmounts[t - 1];
            if (sale.tendTypes[t - 1] != 0 || tendered.isZero())
                continue;
            Deduction d = base;
            d.amount = tendered;
            result.deductions.append(d);
            result.total += d.amount;
        }
        return true;
    };

    // Accounts do not change while the sales are gathered: each is read once. Here each
    // is read as the walk first meets it, a batch at a time: a sale whose account is not
    // read yet waits, with every sale after it, until its batch is read; then they are
    // taken in the order read.
    std::vector<HeldSale> held;
    QStringList unread;   // codes of the held sales not read yet, each once
    QSet<QString> unreadSet;
    constexpr qsizetype kAccountsABatch = 100;
    constexpr std::size_t kMostHeld = 5000;
    const auto takeHeld = [&]() -> bool {
        const QHash<QString, AccountLookup> read = lookUpAccounts(db, unread, AccountsRead::EmployeesOnly);
        for (auto it = read.constBegin(); it != read.constEnd(); ++it)
            result.accounts.insert(it.key(), it.value());
        unread.clear();
        unreadSet.clear();
        for (const HeldSale& sale : held)
            if (!takeSale(sale, result.accounts.value(sale.arCode)))
                return false;
        held.clear();
        return true;
    };
    qint64 salesRead = 0;
    const auto readSale = [&](const ResultRow& row) -> bool {
        state.dialogs->processEvents();
        if (++salesRead % 500 == 0)
            reportProgress(state, QStringLiteral("Gathering\u2026 %1 sales").arg(QLocale().toString(salesRead)));
        HeldSale sale = saleFromRow(db, head, row, lineField);
        auto known = result.accounts.constFind(sale.arCode);
        if (known == result.accounts.constEnd() && joinAccounts)
            known = result.accounts.insert(sale.arCode, accountFromRow(db, row, accountField));
        if (known != result.accounts.constEnd() && held.empty())
            return takeSale(sale, known.value());
        if (known == result.accounts.constEnd() && !unreadSet.contains(sale.arCode)) {
            unreadSet.insert(sale.arCode);
            unread << sale.arCode;
        }
        held.push_back(std::move(sale));
        return (unread.size() < kAccountsABatch && held.size() < kMostHeld) || takeHeld();
    };
    // A row that cannot be read (an amount no currency can hold) stops the run: leaving the
    // sale out would move the marker past a charge never deducted.
    result.ok = true;   // until a sale cannot be read
    if (!StreamStatementRows(db, table::SalesHead, statement, {markerValue}, readSale)) {
        if (result.ok)
            stop(QStringLiteral("The sales could not be read: ") + db.lastError().text);
    } else {
        takeHeld();
    }
    // Down to its size before the run plans: the room the list grew into is a third of it.
    result.deductions.squeeze();
    return result;
}

} // namespace zol
