#pragma once

#include "db/table_def.h"
#include "tables/table_numbers.h"

namespace zol {

namespace name_additional_info_column {
enum : int { ARCode, DefinitionID, Info, Count };
} // namespace name_additional_info_column

namespace ai_defs_column {
enum : int { DefinitionID, Description, Spare, Count };
} // namespace ai_defs_column

// Table 5, free-form facts per account and definition.
const TableDef& nameAdditionalInfoTableDef();
// Table 6, the kinds of facts table 5 holds.
const TableDef& aiDefsTableDef();

} // namespace zol
