#include "payroll/account_lookup.h"

#include "db/database.h"
#include "db/record_ops.h"

#include <QSqlQuery>
#include "tables/names_table.h"

namespace zol {

AccountLookup lookUpAccount(Database& db, const QString& accountCode)
{
    // The account found by key 1 ("=" on ARCode), reading only the five columns a run needs:
    // the run reads every account its sales name, customers' too, and a whole row costs
    // several times as much.
    using namespace names_column;
    const TableDef& def = *db.tableDef(table::Names);
    const Dialect& dialect = db.dialect();
    QSqlQuery* query = db.preparedQuery(QStringLiteral("payroll account lookup"), [&] {
        return dialect.selectOne(ColumnNames(db, table::Names, {ARCode, MAIL, BUSINESS, LASTNAME, FIRSTNAME})
                                 + QStringLiteral(" FROM ") + db.tableInfo(table::Names).SqlName
                                 + QStringLiteral(" WHERE ") + ColumnNames(db, table::Names, {ARCode}) + QLatin1Char('=')
                                 + dialect.param(def.columns[ARCode]));
    });
    AccountLookup account;
    if (!query || !db.exec(*query, {fixedWidth(accountCode, def.columns[ARCode].width)})) {
        account.error = db.lastError().text;
        return account;
    }
    if (query->next()) {
        const auto text = [&](int field, int column) { return fixedWidth(query->value(field).toString(), def.columns[column].width); };
        account.found = true;
        account.employee = text(1, MAIL) == QLatin1String("E ");
        account.business = text(2, BUSINESS);
        account.arCode = text(0, ARCode).trimmed();
        account.lastName = text(3, LASTNAME);
        account.firstName = text(4, FIRSTNAME);
    }
    query->finish();
    return account;
}

} // namespace zol
