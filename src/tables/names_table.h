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

// Table 2, the store's accounts: an employee is an account whose MAIL is "E " and whose
// payroll number is in BUSINESS.
const TableDef& namesTableDef();

} // namespace zol
