/*
 * Builds the rows of a payroll payment and performs its reads and writes for both the single and
 * the batch posting paths. paymentStampNow gathers the values every row shares; the fill functions
 * write the header, the two item lines and the history row into cleared table buffers;
 * lastSaleNumbers supplies the numbers to continue from. The balance functions read balances and
 * write them back only where each row still holds the value read, failing with the record layer's
 * row-not-located error otherwise. The read functions clear the database error first, so callers
 * can tell an empty result from a failure.
 */
#include "payroll/payment_rows.h"

#include "config/data_path.h"
#include "db/database.h"
#include "db/record_ops.h"
#include "payroll/deduction.h"
#include "payroll/payroll_context.h"
#include "platform/dates.h"
#include "tables/common_table.h"
#include "tables/consolidated_history_table.h"
#include "tables/names_table.h"
#include "tables/sales_head_table.h"
#include "tables/sales_item_table.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>

namespace zol {

namespace {

// One text for the header's Reference, the item lines' Description and, taken back from the
// header, the history row's PaymentDesc.
const QString kReference = QStringLiteral("Payroll Deduction");

// The balance read into the Names buffer, where a driver's value becomes an exact amount.
bool takeBalance(Database& db, const QString& accountCode, const QVariant& value, AccountBalance& account)
{
    RecordBuffer& names = db.buffer(table::Names);
    account.found = true;
    // Recorded before the conversion because writeBalance must then match the row with IS NULL
    // instead of a value.
    account.isNull = value.isNull();
    names.setValue(names_column::BALANCE, value);
    account.balance = names.money(names_column::BALANCE);
    // An account that exists but whose balance cannot be held is marked found yet fails, naming
    // the account.
    if (account.balance.isValid())
        return true;
    db.setError(QStringLiteral("The balance of account %1 cannot be held as an amount.").arg(accountCode));
    return false;
}

} // namespace

PaymentStamp paymentStampNow(PayrollContext& state)
{
    Database& db = *state.database;
    // Store number and history flag come from whatever company record the Common buffer holds.
    const CompanyRecord company(db.buffer(table::Common));
    const QDateTime now = QDateTime::currentDateTime();
    PaymentStamp stamp;
    stamp.saleDate = toYmd(now.date());
    // Hours and minutes packed as hhmm: 14:05 gives 1405.
    stamp.time = static_cast<std::int16_t>(now.time().hour() * 100 + now.time().minute());
    stamp.userCode = state.userCode;
    stamp.store = company.storeNumber();
    // The station is the data path's Station text as a number; text that is not a number gives 0.
    stamp.station = static_cast<std::int16_t>(state.dataPathObject().Station.trimmed().toInt());
    stamp.history = company.keepsConsolidatedHistory();
    return stamp;
}

void fillPaymentHeader(RecordBuffer& head, const PaymentStamp& stamp, std::int32_t saleId, const QString& invoice,
                       const QString& accountCode)
{
    using namespace sales_head_column;
    head.clear();
    head.setInt32(SALEID, saleId);
    head.setText(Invoice, invoice);
    head.setText(SaleDate, stamp.saleDate);
    head.setInt16(Time, stamp.time);
    head.setText(Scode, stamp.userCode);
    head.setInt16(Store, stamp.store);
    head.setInt16(Station, stamp.station);
    head.setText(ARCode, accountCode);
    // TotalSale and SubTotal get a default Currency; the amount lives only on the item lines.
    head.setMoney(TotalSale, Currency());
    head.setMoney(SubTotal, Currency());
    head.setText(Poll, QStringLiteral("Y"));
    head.setText(Taxed, QStringLiteral("N"));
    head.setValue(Taxes, 0);
    head.setValue(Tenders, 0);
    head.setText(Reference, kReference);
    head.setText(Description, QStringLiteral("PAYROL"));
}

void fillPaymentLine(RecordBuffer& item, const PaymentStamp& stamp, std::int32_t saleId, int lineNumber,
                     Currency amount)
{
    using namespace sales_item_column;
    item.clear();
    item.setInt32(SaleID, saleId);
    item.setText(Description, kReference);
    item.setText(Poll, QStringLiteral("Y"));
    item.setText(Taxed, QStringLiteral("N"));
    item.setText(SaleDate, stamp.saleDate);
    item.setText(SCode, stamp.userCode);
    item.setInt16(StoreNum, stamp.store);
    item.setValue(Shipped, 1);
    item.setValue(Cost, 0);
    item.setValue(Linetax, 0);
    const bool first = lineNumber == 1;
    const Currency lineAmount = first ? amount : -amount;
    item.setValue(LineNum, lineNumber);
    item.setText(SL, first ? QStringLiteral("~ROA") : QStringLiteral("~PAYROL"));
    item.setInt32(InvUID, first ? 2 : 5);
    item.setMoney(ListPrice, lineAmount);
    item.setMoney(ItemPrice, lineAmount);
    item.setMoney(LineTotal, lineAmount);
}

void fillPaymentHistory(RecordBuffer& history, const PaymentStamp& stamp, const QString& invoice,
                        const QString& reference, const QString& accountCode, Currency amount)
{
    using namespace consolidated_history_column;
    history.clear();
    history.setInt16(Store, stamp.store);
    history.setText(Invoice, invoice);
    history.setText(InvDate, stamp.saleDate);
    // Stored negated: a 25.00 payment is recorded as -25.00.
    history.setMoney(Amount, -amount);
    history.setText(PaymentDesc, reference);
    history.setText(ARCode, accountCode);
}

bool lastSaleNumbers(Database& db, std::int32_t& saleId, QString& invoice)
{
    // The two values the payment's numbers follow, without reading the other sixty columns.
    using namespace sales_head_column;
    const Dialect& dialect = db.dialect();
    // Descending SALEID puts the last sale first, the one row read below.
    QSqlQuery* query = db.preparedQuery(QStringLiteral("payroll last sale numbers"), [&] {
        return dialect.selectOne(ColumnNames(db, table::SalesHead, {SALEID, Invoice}) + QStringLiteral(" FROM ")
                                 + db.tableInfo(table::SalesHead).SqlName + QStringLiteral(" ORDER BY ")
                                 + ColumnNames(db, table::SalesHead, {SALEID}) + QStringLiteral(" DESC"));
    });
    // Cleared first, so a false with no error set means only that the table holds no sale.
    db.clearError();
    if (!query || !db.exec(*query, {}))
        return false;
    const bool found = query->next();
    if (found) {
        saleId = query->value(0).toInt();
        invoice = query->value(1).toString();
    }
    // Releases the prepared query's results before it is run again.
    query->finish();
    return found;
}

bool readBalance(Database& db, const QString& accountCode, AccountBalance& account)
{
    using namespace names_column;
    const TableDef& def = *db.tableDef(table::Names);
    const Dialect& dialect = db.dialect();
    QSqlQuery* read = db.preparedQuery(QStringLiteral("payroll account balance"), [&] {
        return dialect.selectOne(ColumnNames(db, table::Names, {BALANCE}) + QStringLiteral(" FROM ")
                                 + db.tableInfo(table::Names).SqlName + QStringLiteral(" WHERE ")
                                 + ColumnNames(db, table::Names, {ARCode}) + QLatin1Char('=')
                                 + dialect.param(def.columns[ARCode]));
    });
    account = AccountBalance();
    db.clearError();
    // The code is padded to the ARCode column's width, as every code bound in this file is.
    if (!read || !db.exec(*read, {fixedWidth(accountCode, def.columns[ARCode].width)}))
        return false;
    const bool found = read->next();
    const QVariant value = found ? read->value(0) : QVariant();
    read->finish();
    // No row is success with found false; a row whose balance cannot be held fails through
    // takeBalance.
    return !found || takeBalance(db, accountCode, value, account);
}

bool readBalances(Database& db, const QStringList& accountCodes, QHash<QString, AccountBalance>& balances)
{
    using namespace names_column;
    // A fixed number of codes a statement, the last ones repeated to fill it: one statement
    // text however many accounts a batch has.
    constexpr int kPerStatement = 100;
    const TableDef& def = *db.tableDef(table::Names);
    const Dialect& dialect = db.dialect();
    const int width = def.columns[ARCode].width;
    const auto text = [&] {
        QStringList params(kPerStatement, dialect.param(def.columns[ARCode]));
        return QStringLiteral("SELECT ") + ColumnNames(db, table::Names, {ARCode, BALANCE}) + QStringLiteral(" FROM ")
            + db.tableInfo(table::Names).SqlName + QStringLiteral(" WHERE ") + ColumnNames(db, table::Names, {ARCode})
            + QStringLiteral(" IN (") + params.join(QStringLiteral(", ")) + QLatin1Char(')');
    };
    // An empty code list runs no statement and returns true with `balances` untouched.
    db.clearError();
    const QSet<QString> asked(accountCodes.begin(), accountCodes.end());
    // Example with 230 codes: statements start at 0, 100 and 200; the last binds codes 200 to 229
    // and then code 229 seventy more times, since the index stops at the last code.
    for (qsizetype first = 0; first < accountCodes.size(); first += kPerStatement) {
        QVariantList binds;
        for (qsizetype i = first; binds.size() < kPerStatement; i = std::min(i + 1, accountCodes.size() - 1))
            binds << fixedWidth(accountCodes[i], width);
        bool taken = true;
        const bool read = db.read(QStringLiteral("payroll account balances"), text, binds, [&](const ResultRow& row) {
            const QString code = row.value(0).toString().trimmed();
            // A row under a code not asked for fails the read instead of being stored; codes are
            // trimmed for this check and as hash keys.
            if (!asked.contains(code)) {
                db.setError(QStringLiteral("The balance of account %1 came back for another account code.").arg(code));
                taken = false;
            } else {
                // balances[code] creates the entry that takeBalance fills, so an account appears
                // in the hash only when a row came back for it.
                taken = takeBalance(db, code, row.value(1), balances[code]);
            }
            return taken;
        });
        // `taken` is checked as well as `read`, so a row the callback refused fails the call.
        if (!read || !taken)
            return false;
    }
    return true;
}

bool writeBalance(Database& db, const QString& accountCode, const AccountBalance& before, Currency after)
{
    using namespace names_column;
    const TableDef& def = *db.tableDef(table::Names);
    const Dialect& dialect = db.dialect();
    const QString table = db.tableInfo(table::Names).SqlName;
    const QString arCode = dialect.column(def.columns[ARCode].name);
    const QString balance = dialect.column(def.columns[BALANCE].name);
    // The WHERE repeats the balance as read, so the update applies only while the row still holds
    // it; a NULL balance needs IS NULL because NULL never equals a parameter.
    const auto write = [&] {
        return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + balance + QLatin1Char('=')
            + dialect.param(def.columns[BALANCE]) + QStringLiteral(", ") + dialect.column(def.columns[POLL].name)
            + QStringLiteral("='Y' WHERE ") + arCode + QLatin1Char('=') + dialect.param(def.columns[ARCode])
            + QStringLiteral(" AND ") + balance
            + (before.isNull ? QStringLiteral(" IS NULL") : QLatin1Char('=') + dialect.param(def.columns[BALANCE]));
    };
    // Bind order follows the text: new balance, padded code, then the old balance only when the
    // text has a parameter for it.
    QVariantList binds = {dialect.moneyValue(after), fixedWidth(accountCode, def.columns[ARCode].width)};
    if (!before.isNull)
        binds << dialect.moneyValue(before.balance);
    qint64 changed = 0;
    // The two texts differ, so each gets its own statement name.
    if (!db.write(before.isNull ? QStringLiteral("payroll account balance set") : QStringLiteral("payroll account balance update"),
                  write, binds, &changed))
        return false;
    // Zero rows means the code is gone or its balance no longer matches what was read.
    if (changed != 1) {
        db.setError(RowNotLocatedForUpdate());
        return false;
    }
    return true;
}

bool writeBalances(Database& db, const QList<BalanceChange>& changes)
{
    using namespace names_column;
    // A fixed number of accounts a statement, the last one repeated to fill it: one statement
    // text for every batch. Each account's new balance, and the balance it must still have,
    // are picked by its code, from a list joined to the table where the database can, else
    // from a CASE; the values are cast because a server cannot tell their type there.
    const TableDef& def = *db.tableDef(table::Names);
    const Dialect& dialect = db.dialect();
    const qsizetype perStatement = dialect.rowsPerUpdate(100);   // five values an account, below every provider's limit
    const QString arCode = dialect.column(def.columns[ARCode].name);
    const QString balance = dialect.column(def.columns[BALANCE].name);
    const QString code = dialect.param(def.columns[ARCode]);
    const QString amount = QStringLiteral("CAST(? AS DECIMAL(18,4))");
    const bool fromValues = dialect.updatesFromValues();
    const auto write = [&] {
        if (fromValues) {
            // Each VALUES row carries code, new balance and old balance, matching the three binds
            // per account below.
            const QString row = QStringLiteral("(CAST(? AS CHAR(%1)), ").arg(def.columns[ARCode].width) + amount
                + QStringLiteral(", ") + amount + QLatin1Char(')');
            const QString table = db.tableInfo(table::Names).SqlName;
            return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + balance
                + QStringLiteral(" = v.zolAfter, ") + dialect.column(def.columns[POLL].name)
                + QStringLiteral(" = 'Y' FROM (VALUES ") + QStringList(perStatement, row).join(QStringLiteral(", "))
                + QStringLiteral(") AS v (zolCode, zolAfter, zolBefore) WHERE ") + table + QLatin1Char('.') + arCode
                + QStringLiteral(" = v.zolCode AND ") + table + QLatin1Char('.') + balance + QStringLiteral(" = v.zolBefore");
        }
        QString cases;
        // The same CASE appears in SET and in WHERE: in SET it picks each row's new balance, in
        // WHERE its old one, so a row whose balance moved is left alone.
        for (qsizetype i = 0; i < perStatement; ++i)
            cases += QStringLiteral(" WHEN ") + code + QStringLiteral(" THEN ") + amount;
        const QString pick = QStringLiteral("CASE ") + arCode + cases + QStringLiteral(" END");
        return QStringLiteral("UPDATE ") + db.tableInfo(table::Names).SqlName + QStringLiteral(" SET ") + balance
            + QStringLiteral(" = ") + pick + QStringLiteral(", ") + dialect.column(def.columns[POLL].name)
            + QStringLiteral(" = 'Y' WHERE ") + arCode + QStringLiteral(" IN (")
            + QStringList(perStatement, code).join(QStringLiteral(", ")) + QStringLiteral(") AND ") + balance
            + QStringLiteral(" = ") + pick;
    };
    // A balance that is NULL must be found as NULL: those few go one at a time.
    QList<const BalanceChange*> known;
    for (const BalanceChange& change : changes) {
        // NULL balances are written one by one before any multi-row statement, since both
        // multi-row forms compare with =.
        if (change.before.isNull) {
            if (!writeBalance(db, change.accountCode, change.before, change.after))
                return false;
        } else {
            known << &change;
        }
    }
    const int width = def.columns[ARCode].width;
    for (qsizetype first = 0; first < known.size(); first += perStatement) {
        const qsizetype count = std::min(perStatement, known.size() - first);
        // Slots past the chunk's real count repeat its last change. Example with 130 changes and
        // 100 a statement: the second statement has count 30, and slots 30 to 99 all bind change
        // 129.
        const auto at = [&](qsizetype i) -> const BalanceChange& { return *known[first + std::min(i, count - 1)]; };
        QVariantList binds;
        binds.reserve(perStatement * 5);
        if (fromValues) {
            for (qsizetype i = 0; i < perStatement; ++i)
                binds << fixedWidth(at(i).accountCode, width) << dialect.moneyValue(at(i).after)
                      << dialect.moneyValue(at(i).before.balance);
        } else {
            // Bind order matches the CASE text: code and new balance pairs for SET, the IN list of
            // codes, then code and old balance pairs for WHERE.
            for (qsizetype i = 0; i < perStatement; ++i)
                binds << fixedWidth(at(i).accountCode, width) << dialect.moneyValue(at(i).after);
            for (qsizetype i = 0; i < perStatement; ++i)
                binds << fixedWidth(at(i).accountCode, width);
            for (qsizetype i = 0; i < perStatement; ++i)
                binds << fixedWidth(at(i).accountCode, width) << dialect.moneyValue(at(i).before.balance);
        }
        qint64 changed = 0;
        // The name carries the slot count and the form because each gives a different text.
        if (!db.write(QStringLiteral("payroll account balances update %1%2").arg(perStatement).arg(fromValues ? "v" : ""),
                      write, binds, &changed))
            return false;
        // Repeated slots name a row already in the chunk, so `count` rows is what a full match
        // changes; fewer means an account moved or vanished.
        if (changed != count) {
            db.setError(RowNotLocatedForUpdate());
            return false;
        }
    }
    return true;
}

Currency loweredBalance(Database& db, Currency before, Currency amount)
{
    // Example: before 100.00 and amount 25.00 give 75.00, rounded to the BALANCE column's scale.
    return (before - amount).roundedTo(db.tableDef(table::Names)->columns[names_column::BALANCE].scale);
}

} // namespace zol
