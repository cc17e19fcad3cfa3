#include "tables/tender_types_table.h"

#include "tables/table_text.h"

namespace zol {

namespace {

TableDef makeTenderTypesTableDef()
{
    TableDef def = namedTable(table::TenderTypes, "TenderTypes", "TenderTypes",
                              "Tender Types", "TenderTypes");
    // TenderID is BIGINT in the schema and a 16-bit number in the buffer.
    describeTable(def, {
        {"TenderID     BIGINT, ", ColumnType::SmallInt},
        {"Description   CHAR( 20), "},
        {"TenderType    SMALLINT, "},
        {"EDC          CHAR( 1), "},
        {"Drawer        CHAR( 1), "},
        {"PrintReceipt  CHAR( 1), "},
        {"ExchangeRate  REAL"},
    }, {
        index("Create UNIQUE  CLUSTERED  Index idx_0 On ", "(TenderID);"),
    });
    using namespace tender_types_column;
    def.keys = {{0, {TenderID}}};
    // Row identity: the first unique index, idx_0 (TenderID).
    def.identityColumns = {TenderID};
    return def;
}

} // namespace

const TableDef& tenderTypesTableDef()
{
    static const TableDef def = makeTenderTypesTableDef();
    return def;
}

} // namespace zol
