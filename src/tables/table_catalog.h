#pragma once

#include "db/table_def.h"
#include "tables/table_numbers.h"

namespace zol {

// The description of table number 0 to 9; nullptr for any other number.
const TableDef* tableDefinition(short number);

} // namespace zol
