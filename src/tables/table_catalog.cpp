/*
 * Maps table numbers 0 to 9 to their descriptions and hands that mapping to the record layer's
 * OpenTables.
 */
#include "tables/table_catalog.h"

#include "db/table_registry.h"

#include "tables/additional_info_tables.h"
#include "tables/common_table.h"
#include "tables/consolidated_history_table.h"
#include "tables/names_table.h"
#include "tables/sales_head_table.h"
#include "tables/sales_item_table.h"
#include "tables/tender_types_table.h"

namespace zol {

const TableDef* tableDefinition(short number)
{
    switch (number) {
    case table::Common: return &commonTableDef();
    case table::SalesHead:
    // Head and item tables pass the number on, since one function serves both the store and the
    // head office form.
    case table::SalesHubHead: return &salesHeadTableDef(number);
    case table::Names: return &namesTableDef();
    case table::TenderTypes: return &tenderTypesTableDef();
    case table::SalesItem:
    case table::SaleHubItem: return &salesItemTableDef(number);
    case table::NameAdditionalInfo: return &nameAdditionalInfoTableDef();
    case table::AIDefs: return &aiDefsTableDef();
    case table::ConsolidatedSales: return &consolidatedHistoryTableDef();
    default: return nullptr;
    }
}

bool OpenTables(DbContext& state)
{
    // The lambda turns each requested number into its description; numbers outside 0 to 9 yield
    // nullptr.
    return OpenTables(state, [](short table) { return tableDefinition(table); });
}

} // namespace zol
