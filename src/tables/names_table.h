#pragma once

#include "db/table_def.h"
#include "tables/table_numbers.h"

namespace zol {

// Column numbers of the Names table (customer and employee accounts), in create order.
namespace names_column {
enum : int {
    NameID, ARCode, BUSINESS, LASTNAME, ZIP, MAIL, FIRSTNAME, ADDRESS, CITY, STATE, PHONE, FAX,
    DISCOUNT, TOTALSALES, LASTDATE, BALANCE, TAXCODE, LIMIT, NOTES, PREVSTDATE, STMNTDATE,
    MINPAYMENT, PriceLevelExpDate, PRICELEVEL, MODIFIED, STORENUM, BalLastStmnt, Country,
    DELETEFLAG, PAYMENTTERM, RECURAMOUNT, RECURAMOUNTDESC, NEXTINVDATE, POLL, FreqBuyer,
    ConsolidatedBalance, BalanceFwd, ADDRESS2, EMAIL, TITLE, COSTPLUS, FLAGS, PHONEEXTN,
    ADDEDDATE, CELLPHONE, TAXID, LayawayBalance, MEMBERSHIP, MEMBTYPE, MSTARTDATE, MEXPIRYDATE,
    PHONEINDEX,
    Count
};
} // namespace names_column

class Database;

// Table 2, the store's accounts: an employee is an account whose MAIL is "E " and whose
// payroll number is in BUSINESS.
// Registering it renames the older column ConSalesTotal of an existing table to
// LayawayBalance and, only when that rename ran, sets every layaway balance to 0.
const TableDef& namesTableDef();

// Every text of the Names record buffer to blanks, every number to 0 (before a new account).
void ClearNamesBuffer(Database& db);
// Reads the account with the highest NameID into the buffer; false (buffer unchanged) when
// the table is empty or the read failed (db.lastError() says which). A new account takes
// that NameID + 1.
bool ReadLastAccount(Database& db);

} // namespace zol
