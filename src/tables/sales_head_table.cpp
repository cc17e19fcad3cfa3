/*
 * Describes the sales header table in two forms from one set of column texts. One is the store's
 * table 1, whose SQL name takes the store number; the other is the head office's table 8, which
 * also carries STORE in its keys. makeSalesHeadTableDef picks names, indexes and keys by the
 * headOffice flag, and both forms share the 61 columns in the order of sales_head_column.
 * salesHeadTableDef builds both forms once and returns one of them by table number.
 */
#include "tables/sales_head_table.h"

#include "tables/table_text.h"

namespace zol {

namespace {

TableDef makeSalesHeadTableDef(bool headOffice)
{
    TableDef def;
    // namedTable takes the table number, logical name, SQL name, title and legacy file name, in
    // that order.
    if (headOffice)
        def = namedTable(table::SalesHubHead, "SALESHUBHEAD", "SALESHUBHEAD",
                         "SALESHUBHEAD", "SaleHeadHub");
    else {
        def = namedTable(table::SalesHead, "SALESHEAD", "SALESHEAD", "SALESHEAD", "");
        def.sqlNameTakesStoreNumber = true; // this table has no legacy file
    }
    QList<IndexDef> indexes;
    // In the head office form SALEID is unique only together with STORE, so every index but idx_5
    // (HUBUID) includes STORE. The store form indexes SALEID and INVOICE alone.
    if (headOffice)
        indexes = {
            index("Create UNIQUE  Index idx_0 On ", "(STORE, SALEID);"),
            index("Create UNIQUE index idx_1 On ", "(SaleDATE, STORE, SALEID);"),
            index("Create UNIQUE Index idx_2 On ", "(ARCODE, STORE, SALEID);"),
            index("Create UNIQUE Index idx_3 On ", "(STORE, INVOICE);"),
            index("Create UNIQUE Index idx_4 On ", "(ARCODE, SaleDate, STORE, SALEID);"),
            index("Create UNIQUE Index idx_5 On ", "(HUBUID);"),
        };
    else
        indexes = {
            index("Create UNIQUE Index idx_0 On ", "(SALEID);"),
            index("Create UNIQUE index idx_1 On ", "(SaleDATE, SALEID);"),
            index("Create UNIQUE Index idx_2 On ", "(ARCODE, SALEID);"),
            index("Create UNIQUE Index idx_3 On ", "(POLL, SALEID);"),
            index("Create UNIQUE Index idx_4 On ", "(INVOICE);"),
            index("Create UNIQUE Index idx_5 On ", "(ARCODE,INVOICE);"),
        };
    // Each text's place in this list becomes its column number, so the list must follow
    // sales_head_column. For example, TaxRate3 is entry 22, number 21, which taxRate(3) gives as
    // 15 + 3 * 2. The texts are joined as written into the create statement, so every one but the
    // last ends in a comma.
    describeTable(def, {
        {"SALEID INTEGER , "},
        {"SaleDate CHAR(8) NOT NULL,"},
        {"time smallint NOT NULL,"},
        {"Scode CHAR(8) NOT NULL, "},
        {"Invoice CHAR(7) , "},
        {"Store SMALLINT NOT NULL, "},
        {"Station SMALLINT NOT NULL, "},
        {"ARCode CHAR(15) NOT NULL, "},
        {"TotalSale DECIMAL(18,2) NOT NULL,"},
        {"Discount DECIMAL (18,2) NOT NULL,"},
        {"Poll CHAR(1) NOT NULL,"},
        {"Status CHAR(1) NOT NULL,"},
        {"SubTotal DECIMAL (18,2) NOT NULL,"},
        {"Taxes SMALLINT NOT NULL,"},
        {"Tenders SMALLINT NOT NULL,"},
        {"TaxRate1 REAL NOT NULL,"},
        {"TaxAmount1 DECIMAL (18,2) NOT NULL,"},
        {"TaxTax1 DECIMAL (18,2) NOT NULL,"},
        {"TaxRate2 REAL  NOT NULL,"},
        {"TaxAmount2 DECIMAL (18,2) NOT NULL,"},
        {"TaxTax2 DECIMAL (18,2) NOT NULL,"},
        {"TaxRate3 REAL NOT NULL,"},
        {"Taxamount3 DECIMAL (18,2) NOT NULL,"},
        {"TaxTax3 DECIMAL (18,2) NOT NULL,"},
        {"TaxRate4 REAL NOT NULL,"},
        {"TaxAmount4 DECIMAL (18,2) NOT NULL,"},
        {"TaxTax4 DECIMAL (18,2) NOT NULL,"},
        {"Taxrate5 REAL  NOT NULL,"},
        {"TaxAmount5 DECIMAL (18,2) NOT NULL,"},
        {"TaxTax5 DECIMAL (18,2) NOT NULL,"},
        {"TendType1 SMALLINT NOT NULL,"},
        {"TendAmount1 DECIMAL (18,2) NOT NULL,"},
        {"TendRef1 CHAR(25) NOT NULL,"},
        {"TendAuth1 CHAR(15) NOT NULL,"},
        {"TendType2 SMALLINT NOT NULL,"},
        {"TendAmount2 DECIMAL (18,2) NOT NULL,"},
        {"TendRef2 CHAR(25) NOT NULL,"},
        {"TendAuth2 CHAR(15) NOT NULL,"},
        {"TendType3 SMALLINT NOT NULL,"},
        {"TendAmount3 DECIMAL (18,2) NOT NULL,"},
        {"TendRef3 CHAR(25) NOT NULL,"},
        {"TendAuth3 CHAR(15) NOT NULL,"},
        {"TendType4 SMALLINT NOT NULL,"},
        {"TendAmount4 DECIMAL (18,2) NOT NULL,"},
        {"TendRef4 CHAR(25) NOT NULL,"},
        {"TendAuth4 CHAR(15) NOT NULL,"},
        {"TendType5 SMALLINT NOT NULL,"},
        {"TendAmount5 DECIMAL(18,2)  NOT NULL,"},
        {"TendRef5 CHAR(25) NOT NULL,"},
        {"TendAuth5 CHAR(15) NOT NULL,"},
        {"Taxed CHAR(1) NOT NULL,"},
        {"Spare DECIMAL (18,2) NOT NULL,"},
        {"Reference CHAR(15) NOT NULL,"},
        {"Description CHAR(15) NOT NULL,"},
        {"Spare2 CHAR(10) NOT NULL,"},
        {"HubUID INTEGER,"},
        {"TaxCode1 CHAR(1) NOT NULL,"},
        {"TaxCode2 CHAR(1) NOT NULL,"},
        {"TaxCode3 CHAR(1) NOT NULL,"},
        {"TaxCode4 CHAR(1) NOT NULL,"},
        {"TaxCode5 CHAR(1) NOT NULL"},
    }, indexes);

    using namespace sales_head_column;
    // Keys copy the chosen index set column for column, so each branch must stay in step with the
    // indexes picked above.
    if (headOffice) {
        def.keys = {
            {0, {Store, SALEID}},
            {1, {SaleDate, Store, SALEID}},
            {2, {ARCode, Store, SALEID}},
            {3, {Store, Invoice}},
            {4, {ARCode, SaleDate, Store, SALEID}},
            {5, {HubUID}},
        };
        // Row identity: the first unique index, idx_0 (STORE, SALEID).
        def.identityColumns = {Store, SALEID};
    } else {
        def.keys = {
            {0, {SALEID}},
            {1, {SaleDate, SALEID}},
            {2, {ARCode, SALEID}},
            {3, {Poll, SALEID}},
            {4, {Invoice}},
            {5, {ARCode, Invoice}},
        };
        // Row identity: the first unique index, idx_0 (SALEID).
        def.identityColumns = {SALEID};
    }
    return def;
}

} // namespace

const TableDef& salesHeadTableDef(short number)
{
    static const TableDef store = makeSalesHeadTableDef(false);
    static const TableDef headOffice = makeSalesHeadTableDef(true);
    // Both statics are built on the first call whatever the number. Only 8 picks the head office
    // form, so 1, or any other number, gives the store form.
    return number == table::SalesHubHead ? headOffice : store;
}

} // namespace zol
