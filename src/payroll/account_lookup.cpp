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
