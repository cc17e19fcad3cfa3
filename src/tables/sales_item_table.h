#pragma once

#include "db/table_def.h"
#include "tables/table_numbers.h"

namespace zol {

// Column numbers of the sales item tables, in create order.
namespace sales_item_column {
enum : int {
    SaleID, StoreNum, Invoice, LineNum, SCode, InvUID, Dept, Vendor, Ordered, Shipped, Cost,
    ListPrice, ItemPrice, LineTotal, Taxed, DiscountPC, DiscountAmt, DiscountType, Description,
    Kit, KitPrice, ListCost, TaxRate, Linetax, Poll, Status, SaleDate, Spare1, Exception,
    Reference, SL, Spare2, HubUID,
    Count
};
} // namespace sales_item_column

// One line of a sale, linked to its header by SaleID. Table 9, the head office's consolidated
// lines, has its own key and index set; any other number gives table 4, whose SqlName (and
// legacy file name) is followed by the store number.
const TableDef& salesItemTableDef(short number = table::SalesItem);

} // namespace zol
