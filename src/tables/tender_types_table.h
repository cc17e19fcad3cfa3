#pragma once

#include "db/table_def.h"
#include "tables/table_numbers.h"

namespace zol {

namespace tender_types_column {
enum : int { TenderID, Description, TenderType, EDC, Drawer, PrintReceipt, ExchangeRate, Count };
} // namespace tender_types_column

// Table 3, the ways a sale can be paid; TenderID 0 is the charge ("On Account") tender.
const TableDef& tenderTypesTableDef();

} // namespace zol
