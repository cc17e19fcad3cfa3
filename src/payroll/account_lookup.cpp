#include "payroll/account_lookup.h"

#include "db/database.h"
#include "db/record_ops.h"
#include "tables/names_table.h"

#include <QSqlQuery>

namespace zol {

namespace {

// In the order accountFromRow reads them.
const QList<int>& accountFields()
{
    using namespace names_column;
    static const QList<int> fields = {ARCode, MAIL, BUSINESS, LASTNAME, FIRSTNAME};
    return fields;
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
    QSqlQuery* query = db.preparedQuery(QStringLiteral("payroll account lookup"), [&] {
        return dialect.selectOne(accountColumns(db, db.tableInfo(table::Names).SqlName) + QStringLiteral(" FROM ")
                                 + db.tableInfo(table::Names).SqlName + QStringLiteral(" WHERE ")
                                 + ColumnNames(db, table::Names, {ARCode}) + QLatin1Char('=')
                                 + dialect.param(def.columns[ARCode]));
    });
    AccountLookup account;
    if (!query || !db.exec(*query, {fixedWidth(accountCode, def.columns[ARCode].width)})) {
        account.error = db.lastError().text;
        return account;
    }
    if (query->next())
        account = accountFromRow(db, *query, 0);
    query->finish();
    return account;
}

bool lookUpAccounts(Database& db, const QStringList& accountCodes, QHash<QString, AccountLookup>& accounts)
{
    // One statement for each account was most of a small run's gathering. The codes go in as
    // a list of values joined to the accounts on the same comparison as the keyed read's
    // "=": the value is made the column's own type first (a list of values is plain text,
    // which PostgreSQL would compare without the column's blank padding rule), and the
    // account code is the table's unique key 1, so each code finds at most one account.
    using namespace names_column;
    constexpr qsizetype kCodesPerStatement = 500;
    const TableDef& def = *db.tableDef(table::Names);
    const Dialect& dialect = db.dialect();
    const int width = def.columns[ARCode].width;
    const QString names = db.tableInfo(table::Names).SqlName;
    QHash<QString, AccountLookup> found;
    for (qsizetype start = 0; start < accountCodes.size(); start += kCodesPerStatement) {
        const QStringList codes = accountCodes.mid(start, kCodesPerStatement);
        QSqlQuery* query = db.preparedQuery(QStringLiteral("payroll accounts lookup %1").arg(codes.size()), [&] {
            QStringList values;
            for (qsizetype i = 0; i < codes.size(); ++i)
                values << QLatin1Char('(') + dialect.param(def.columns[ARCode]) + QLatin1Char(')');
            return QStringLiteral("SELECT v.column1, ") + accountColumns(db, QStringLiteral("n"))
                + QStringLiteral(" FROM (VALUES ") + values.join(QLatin1Char(',')) + QStringLiteral(") v LEFT JOIN ")
                + names + QStringLiteral(" n ON n.") + ColumnNames(db, table::Names, {ARCode})
                + QStringLiteral(" = CAST(v.column1 AS CHAR(%1))").arg(width);
        });
        QVariantList binds;
        // The value bound, as it comes back, and the codes asked for that bind as it
        // ("E01" and "E01 " both go in padded to the column's width).
        QHash<QString, QStringList> codesOf;
        for (const QString& code : codes) {
            const QString bound = fixedWidth(code, width);
            binds << bound;
            codesOf[bound] << code;
        }
        if (!query || !db.exec(*query, binds))
            return false;
        while (query->next()) {
            const auto asked = codesOf.constFind(query->value(0).toString());
            if (asked == codesOf.constEnd()) {
                query->finish();
                return false;
            }
            const AccountLookup account = accountFromRow(db, *query, 1);
            for (const QString& code : asked.value())
                found.insert(code, account);
        }
        query->finish();
    }
    accounts.insert(found);
    return true;
}

AccountLookup accountFromRow(const Database& db, const QSqlQuery& row, int first)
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
