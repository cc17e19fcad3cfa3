#include "payroll/account_lookup.h"

#include "db/database.h"
#include "db/record_ops.h"
#include "tables/names_table.h"

#include <QSet>

namespace zol {

namespace {

// In the order accountFromRow reads them.
const QList<int>& accountFields()
{
    using namespace names_column;
    static const QList<int> fields = {ARCode, MAIL, BUSINESS, LASTNAME, FIRSTNAME};
    return fields;
}

QString withoutTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

} // namespace

QString accountColumns(const Database& db, const QString& alias)
{
    QStringList names;
    for (int column : accountFields())
        names << alias + QLatin1Char('.') + ColumnNames(db, table::Names, {column});
    return names.join(QStringLiteral(", "));
}

AccountLookup lookUpAccount(Database& db, const QString& accountCode)
{
    // Five columns rather than the whole row: the run reads every account its sales name,
    // customers' too, and a whole row costs several times as much.
    using namespace names_column;
    const TableDef& def = *db.tableDef(table::Names);
    const Dialect& dialect = db.dialect();
    const auto text = [&] {
        return dialect.selectOne(accountColumns(db, db.tableInfo(table::Names).SqlName) + QStringLiteral(" FROM ")
                                 + db.tableInfo(table::Names).SqlName + QStringLiteral(" WHERE ")
                                 + ColumnNames(db, table::Names, {ARCode}) + QLatin1Char('=')
                                 + dialect.param(def.columns[ARCode]));
    };
    AccountLookup account;
    const bool read = db.read(QStringLiteral("payroll account lookup"), text,
                              {fixedWidth(accountCode, def.columns[ARCode].width)}, [&](const ResultRow& row) {
                                  account = accountFromRow(db, row, 0);
                                  return false;
                              });
    if (!read)
        account.error = db.lastError().text;
    return account;
}

QHash<QString, AccountLookup> lookUpAccounts(Database& db, const QStringList& accountCodes, AccountsRead which)
{
    using namespace names_column;
    // A fixed number of codes a statement, the last one repeated to fill it: one statement
    // text whatever the number of codes.
    constexpr qsizetype kPerStatement = 100;
    const TableDef& def = *db.tableDef(table::Names);
    const Dialect& dialect = db.dialect();
    const int width = def.columns[ARCode].width;
    const QString table = db.tableInfo(table::Names).SqlName;
    const bool employeesOnly = which == AccountsRead::EmployeesOnly;
    const auto text = [&] {
        // MAIL "E " is an employee's; the filter lets through more than that (any MAIL that
        // starts with an E, in any case where the database ignores case), never less: the
        // rows are judged as the keyed read's are.
        return QStringLiteral("SELECT ") + accountColumns(db, table) + QStringLiteral(" FROM ") + table
            + QStringLiteral(" WHERE ") + ColumnNames(db, table::Names, {ARCode}) + QStringLiteral(" IN (")
            + QStringList(kPerStatement, dialect.param(def.columns[ARCode])).join(QStringLiteral(", "))
            + QLatin1Char(')')
            + (employeesOnly ? QStringLiteral(" AND ") + ColumnNames(db, table::Names, {MAIL}) + QStringLiteral(" LIKE 'E%'")
                             : QString());
    };
    const QString key = employeesOnly ? QStringLiteral("payroll employee account lookups")
                                      : QStringLiteral("payroll account lookups");
    const auto kept = [employeesOnly](const AccountLookup& account) {
        return employeesOnly && account.found && !account.employee ? AccountLookup() : account;
    };
    QHash<QString, AccountLookup> found;
    const auto failAll = [&](qsizetype first, qsizetype count) {
        AccountLookup failed;
        failed.error = db.lastError().text;
        for (qsizetype i = first; i < first + count; ++i)
            found.insert(accountCodes[i], failed);
    };
    for (qsizetype first = 0; first < accountCodes.size(); first += kPerStatement) {
        const qsizetype count = std::min(kPerStatement, accountCodes.size() - first);
        // The codes by what they bind without trailing blanks; codes that bind alike share it.
        QSet<QString> asked;
        QVariantList binds;
        binds.reserve(kPerStatement);
        for (qsizetype i = 0; i < kPerStatement; ++i) {
            const QString bound = fixedWidth(accountCodes[first + std::min(i, count - 1)], width);
            if (i < count)
                asked.insert(withoutTrailingBlanks(bound));
            binds << bound;
        }
        QHash<QString, AccountLookup> matched;   // by the code without trailing blanks
        bool placed = true;
        const bool read = db.read(key, text, binds, [&](const ResultRow& row) {
            const QString stored = withoutTrailingBlanks(row.value(0).toString());
            placed = asked.contains(stored) && !matched.contains(stored);
            matched.insert(stored, kept(accountFromRow(db, row, 0)));
            return placed;
        });
        if (!read) {
            failAll(first, count);
            continue;
        }
        for (qsizetype i = first; i < first + count; ++i) {
            const QString code = accountCodes[i];
            found.insert(code, placed ? matched.value(withoutTrailingBlanks(fixedWidth(code, width)))
                                      : kept(lookUpAccount(db, code)));
        }
    }
    return found;
}

AccountLookup accountFromRow(const Database& db, const ResultRow& row, int first)
{
    using namespace names_column;
    AccountLookup account;
    if (row.value(first).isNull())
        return account;
    const TableDef& def = *db.tableDef(table::Names);
    const auto text = [&](int field, int column) {
        return fixedWidth(row.value(first + field).toString(), def.columns[column].width);
    };
    account.found = true;
    account.employee = text(1, MAIL) == QLatin1String("E ");
    account.business = text(2, BUSINESS);
    account.arCode = text(0, ARCode).trimmed();
    account.lastName = text(3, LASTNAME);
    account.firstName = text(4, FIRSTNAME);
    return account;
}

} // namespace zol
