#pragma once

#include "db/table_def.h"
#include "tables/table_numbers.h"


namespace zol {

struct DbContext;

// The description of table number 0 to 9; nullptr for any other number.
const TableDef* tableDefinition(short number);

// Start-up's opening of the database and its tables (OpenTables) with the suite's tables.
bool OpenTables(DbContext& state);

} // namespace zol
