/*
 * Describes the sales line table in two forms: the store's table 4 and the head office's table 9.
 * Both are built from the same 33 column texts in the order of sales_item_column. The head office
 * form identifies a line by StoreNum, SaleID and LineNum, and the store form by SaleID and
 * LineNum. salesItemTableDef returns one or the other by table number, each built once.
 */
#include "tables/sales_item_table.h"

#include "tables/table_text.h"

namespace zol {

namespace {

TableDef makeSalesItemTableDef(bool headOffice)
{
    TableDef def;
    if (headOffice)
        def = namedTable(table::SaleHubItem, "SALEHUBITEM", "SALEHUBITEM", "SALEHUBITEM",
                         "SaleItemHub");
    else {
        // the store number follows the SqlName and the legacy file name
        def = namedTable(table::SalesItem, "SALESITEM", "SALESITEM", "SALESITEM", "SaleItem");
        def.sqlNameTakesStoreNumber = true;
    }
    // LineNum gets a SmallInt buffer type below; without it, columnFromDefinition would reject the
    // column, since it maps only CHAR, SMALLINT, INTEGER, DECIMAL and REAL. Every other column
    // takes its type from its SQL word.
    QList<IndexDef> indexes;
    // Every index is unique and ends in the line's identity. The head office form puts StoreNum
    // before saleid in all but idx_4, which pairs HubUID with LineNum instead.
    if (headOffice)
        indexes = {
            index("Create UNIQUE  CLUSTERED Index idx_0 On ", "(StoreNum, saleid, LineNum);"),
            index("Create UNIQUE Index idx_1 On ", "(InvUID,StoreNum, saleid, LineNum);"),
            index("Create UNIQUE Index idx_2 On ", "(Vendor,StoreNum, saleid, LineNum);"),
            index("Create UNIQUE Index idx_3 On ", "(Dept,StoreNum, saleid, LineNum);"),
            index("Create UNIQUE Index idx_4 On ", "(HubUID, LineNum);"),
        };
    else
        indexes = {
            index("Create UNIQUE  CLUSTERED Index idx_0 On ", "(saleid, LineNum);"),
            index("Create UNIQUE Index idx_1 On ", "(InvUID, saleid, LineNum);"),
            index("Create UNIQUE Index idx_2 On ", "(Poll, saleid, LineNum);"),
            index("Create UNIQUE Index idx_3 On ", "(Vendor, saleid, LineNum);"),
            index("Create UNIQUE Index idx_4 On ", "(Dept, saleid, LineNum);"),
            index("Create UNIQUE Index idx_5 On ", "(SCode, saleid, LineNum);"),
        };
    // LineNum is NUMERIC in the schema and a 16-bit line number in the buffer.
    describeTable(def, {
        {"SaleID INTEGER NOT NULL,"},
        {"StoreNum SMALLINT, "},
        {"Invoice CHAR (7) NOT NULL, "},
        {"LineNum NUMERIC NOT NULL, ", ColumnType::SmallInt},
        {"SCode CHAR (8) NOT NULL,"},
        {"InvUID INTEGER NOT NULL,"},
        {"Dept CHAR (11) DEFAULT  ' ', "},
        {"Vendor CHAR (15) DEFAULT  ' ', "},
        {"Ordered REAL NOT NULL, "},
        {"Shipped REAL NOT NULL, "},
        {"Cost DECIMAL(18,3) NOT NULL, "},
        {"ListPrice DECIMAL (18,3) NOT NULL, "},
        {"ItemPrice DECIMAL (18,3)NOT NULL, "},
        {"LineTotal DECIMAL (18,3)NOT NULL, "},
        {"Taxed CHAR (1) DEFAULT  ' ', "},
        {"DiscountPC REAL NOT NULL, "},
        {"DiscountAmt DECIMAL (18,3)NOT NULL, "},
        {"DiscountType INTEGER, "},
        {"Description CHAR (30) DEFAULT  ' ', "},
        {"Kit CHAR (1) DEFAULT  ' ', "},
        {"KitPrice DECIMAL(18,3)  NOT NULL, "},
        {"ListCost DECIMAL (18,3)NOT NULL, "},
        {"TaxRate REAL NOT NULL, "},
        {"Linetax DECIMAL (18,3) NOT NULL, "},
        {"Poll CHAR (1) DEFAULT  ' ', "},
        {"Status CHAR (1) DEFAULT  ' ', "},
        {"SaleDate CHAR (8) DEFAULT  ' ', "},
        {"Spare1 DECIMAL (18,3)NOT NULL, "},
        {"Exception CHAR (2) DEFAULT  ' ', "},
        {"Reference CHAR (20) DEFAULT  ' ', "},
        {"SL CHAR (8) NOT NULL,"},
        {"Spare2 CHAR (12) DEFAULT  ' ', "},
        {"HubUID INTEGER NOT NULL "},
    }, indexes);

    using namespace sales_item_column;
    if (headOffice) {
        // Key k follows index idx_k.
        def.keys = {
            {0, {StoreNum, SaleID, LineNum}},
            {1, {InvUID, StoreNum, SaleID, LineNum}},
            {2, {Vendor, StoreNum, SaleID, LineNum}},
            {3, {Dept, StoreNum, SaleID, LineNum}},
            {4, {HubUID, LineNum}},
        };
        // Row identity: the first unique index, idx_0 (StoreNum, saleid, LineNum).
        def.identityColumns = {StoreNum, SaleID, LineNum};
    } else {
        // The store form has six keys to the head office's five; its key 2 (Poll) has no head
        // office counterpart.
        def.keys = {
            {0, {SaleID, LineNum}},
            {1, {InvUID, SaleID, LineNum}},
            {2, {Poll, SaleID, LineNum}},
            {3, {Vendor, SaleID, LineNum}},
            {4, {Dept, SaleID, LineNum}},
            {5, {SCode, SaleID, LineNum}},
        };
        // Row identity: the first unique index, idx_0 (saleid, LineNum).
        def.identityColumns = {SaleID, LineNum};
    }
    return def;
}

} // namespace

const TableDef& salesItemTableDef(short number)
{
    static const TableDef store = makeSalesItemTableDef(false);
    static const TableDef headOffice = makeSalesItemTableDef(true);
    // Only 9 selects the head office form; 4 or any other number returns the store form, as does
    // salesItemTableDef() with its default.
    return number == table::SaleHubItem ? headOffice : store;
}

} // namespace zol
