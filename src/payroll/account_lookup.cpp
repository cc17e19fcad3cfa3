#include "payroll/account_lookup.h"

#include "db/database.h"
#include "db/record_ops.h"
#include "tables/names_table.h"

namespace zol {

AccountLookup lookUpAccount(Database& db, const QString& accountCode)
{
    RecordBuffer& names = db.buffer(table::Names);
    names.setText(names_column::ARCode, accountCode);
    AccountLookup account;
    if (!RecordOp(db, table::Names, op::Equal, 1)) {
        if (db.lastError().isSet())
            account.error = db.lastError().text;
        return account;
    }
    account.found = true;
    account.employee = names.text(names_column::MAIL) == QLatin1String("E ");
    account.business = names.text(names_column::BUSINESS);
    account.arCode = names.text(names_column::ARCode).trimmed();
    account.lastName = names.text(names_column::LASTNAME);
    account.firstName = names.text(names_column::FIRSTNAME);
    return account;
}

} // namespace zol
