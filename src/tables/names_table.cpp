/*
 * Describes the Names table, table 2, and adds two helpers for its record buffer.
 * makeNamesTableDef turns the column texts into columns in create order, so a column's place in
 * the list is its names_column number, and sets ten keys, one per index. It also sets
 * renameOldColumns as the afterRegister hook, which receives the Database, the table number and
 * whether the table was just created. ReadLastAccount fills the shared Names buffer, which callers
 * then read or clear.
 */
#include "tables/names_table.h"

#include "db/database.h"
#include "db/record_ops.h"
#include "db/table_registry.h"
#include "tables/table_text.h"

namespace zol {

namespace {

// Databases made by older programs still call the layaway balance ConSalesTotal, with other
// values in it. A table that has the column already makes the rename fail quietly, and then
// no balance is touched.
bool renameOldColumns(Database& db, short table, bool justCreated)
{
    // A table made just now already has LayawayBalance, so there is nothing to rename or reset.
    if (justCreated)
        return true;
    const QString tableName = db.tableInfo(table).LogicalName;
    // A false result here is taken as the column already having its new name. The error is cleared
    // so it does not linger for the next caller, and registration goes on.
    if (!RenameColumn(db, tableName, QStringLiteral("ConSalesTotal"),
                      QStringLiteral("LayawayBalance"))) {
        db.clearError();
        return true;
    }
    // Runs only after a rename that went through, so the values carried over from ConSalesTotal
    // are zeroed in every row.
    const StatementResult reset =
        db.ExecuteStatement(QStringLiteral("UPDATE Names SET layawaybalance = 0"));
    // A failed reset is copied into the database's error and returned as false.
    if (!reset.ok)
        db.setError(reset.error.text, reset.error.number);
    return reset.ok;
}

TableDef makeNamesTableDef()
{
    TableDef def = namedTable(table::Names, "NAMES", "Names", "Names", "Names");
    describeTable(def, {
        {"NameID INTEGER NOT NULL, "},
        {"ARCode CHAR (15) NOT NULL , "},
        {"BUSINESS CHAR (40) DEFAULT ' ', "},
        {"LASTNAME CHAR (15) DEFAULT ' ', "},
        {"ZIP CHAR (10) DEFAULT  ' ', "},
        {"MAIL CHAR (2) DEFAULT  ' ', "},
        {"FIRSTNAME CHAR (15) DEFAULT  ' ', "},
        {"ADDRESS CHAR (40) DEFAULT  ' ', "},
        {"CITY CHAR (20) DEFAULT  ' ', "},
        {"STATE CHAR (3) DEFAULT  ' ', "},
        {"PHONE CHAR (14) DEFAULT  ' ', "},
        {"FAX CHAR (14) DEFAULT  ' ', "},
        {"DISCOUNT SMALLINT, "},
        {"TOTALSALES DECIMAL (18,2), "},
        {"LASTDATE CHAR (8) DEFAULT  ' ', "},
        {"BALANCE DECIMAL (18,2), "},
        {"TAXCODE CHAR (1) DEFAULT  ' ', "},
        {"LIMIT DECIMAL(18,2), "},
        {"NOTES CHAR (1) DEFAULT  ' ',"},
        {"PREVSTDATE CHAR (8) DEFAULT  ' ', "},
        {"STMNTDATE CHAR (8) DEFAULT  ' ', "},
        {"MINPAYMENT CHAR (6) DEFAULT  ' ', "},
        {"PriceLevelExpDate CHAR (8) DEFAULT  ' ', "},
        {"PRICELEVEL CHAR (1) DEFAULT  ' ', "},
        {"MODIFIED CHAR (1) DEFAULT  ' ', "},
        {"STORENUM SMALLINT, "},
        {"BalLastStmnt DECIMAL(18,2), "},
        {"Country CHAR (12) DEFAULT  ' ', "},
        {"DELETEFLAG CHAR (1) DEFAULT  ' ', "},
        {"PAYMENTTERM SMALLINT, "},
        {"RECURAMOUNT DECIMAL(18,2), "},
        {"RECURAMOUNTDESC CHAR (12) DEFAULT  ' ', "},
        {"NEXTINVDATE CHAR (8) DEFAULT  ' ', "},
        {"POLL CHAR (1) DEFAULT  ' ', "},
        {"FreqBuyer CHAR (1) DEFAULT  ' ', "},
        {"ConsolidatedBalance DECIMAL(18,2), "},
        {"BalanceFwd DECIMAL(18,2), "},
        {"ADDRESS2 CHAR (30) DEFAULT  ' ', "},
        {"EMAIL CHAR (40) DEFAULT  ' ', "},
        {"TITLE CHAR (5) DEFAULT  ' ', "},
        {"COSTPLUS SMALLINT, "},
        {"FLAGS CHAR (6) DEFAULT  ' ', "},
        {"PHONEEXTN CHAR (6) DEFAULT  ' ', "},
        {"ADDEDDATE CHAR (8) DEFAULT  ' ', "},
        {"CELLPHONE CHAR (14) DEFAULT  ' ', "},
        {"TAXID CHAR (20) DEFAULT  ' ', "},
        {"LayawayBalance DECIMAL(18,2), "},
        {"MEMBERSHIP CHAR (1) DEFAULT  ' ', "},
        {"MEMBTYPE CHAR (1) DEFAULT  ' ', "},
        {"MSTARTDATE CHAR (8) DEFAULT  ' ', "},
        {"MEXPIRYDATE CHAR (8) DEFAULT  ' ', "},
        {"PHONEINDEX CHAR (12) DEFAULT  ' ', "},
    }, {
        index("Create UNIQUE Index idx_0 On ", "(NameID);"),
        index("Create UNIQUE  CLUSTERED Index idx_1 On ", "(ARCode);"),
        index("Create Index idx_2 On ", "(LASTNAME,FIRSTNAME,ARCode);"),
        index("Create  Index idx_3 On ", "(Zip,LASTNAME,FIRSTNAME);"),
        index("Create  Index idx_4 On ", "(Mail,ARCODE);"),
        index("Create Index idx_5 On ", "(Business,ARCODE);"),
        index("Create Index idx_6 On ", "(City,LASTNAME,FIRSTNAME);"),
        index("Create Index idx_7 On ", "(FIRSTNAME,LASTNAME,ARCode);"),
        index("Create Index idx_8 On ", "(NextInvDate,ARCode);"),
        index("Create Index idx_9 On ", "(PhoneIndex,ARCode);"),
    });
    using namespace names_column;
    // Key k follows index idx_k; the city key takes the columns of its index.
    def.keys = {
        {0, {NameID}},
        {1, {ARCode}},
        {2, {LASTNAME, FIRSTNAME, ARCode}},
        {3, {ZIP, LASTNAME, FIRSTNAME}},
        {4, {MAIL, ARCode}},
        {5, {BUSINESS, ARCode}},
        {6, {CITY, LASTNAME, FIRSTNAME}},
        {7, {FIRSTNAME, LASTNAME, ARCode}},
        {8, {NEXTINVDATE, ARCode}},
        {9, {PHONEINDEX, ARCode}},
    };
    // Row identity: the first unique index, idx_0 (NameID).
    def.identityColumns = {NameID};
    def.afterRegister = renameOldColumns;
    return def;
}

} // namespace

const TableDef& namesTableDef()
{
    // Built once on the first call; every caller shares this one description.
    static const TableDef def = makeNamesTableDef();
    return def;
}

void ClearNamesBuffer(Database& db)
{
    db.buffer(table::Names).clear();
}

bool ReadLastAccount(Database& db)
{
    // The first row in descending NameID order has the highest NameID; for example, of NameIDs 3,
    // 17 and 9 it is the row with 17.
    if (!OpenStatement(db, QStringLiteral("SELECT top 1 * from Names ORDER BY nameid DESC"),
                       table::Names, false))
        return false;
    // ReadBuffer copies the opened row into the Names buffer. Its result is not checked, so true
    // means only that the statement opened.
    ReadBuffer(db, table::Names);
    return true;
}

} // namespace zol
