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
