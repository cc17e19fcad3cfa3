#pragma once

#include "db/table_def.h"
#include "tables/table_numbers.h"

namespace zol {

namespace consolidated_history_column {
enum : int { Store, Invoice, InvDate, Amount, PaymentDesc, ARCode, Poll, Spare, Count };
} // namespace consolidated_history_column

// Table 7, per account, store and invoice an amount with its date; only in a store of type
// "S" (networked) or "H" (head office).
const TableDef& consolidatedHistoryTableDef();

} // namespace zol
