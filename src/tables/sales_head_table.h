#pragma once

#include "db/table_def.h"
#include "tables/table_numbers.h"

namespace zol {

// Column numbers of the sales header tables, in create order. The five tax groups
// (TaxRate, TaxAmount, TaxTax) and five tender groups (TendType, TendAmount, TendRef,
// TendAuth) are reached through the functions below, entry 1 to 5.
namespace sales_head_column {
enum : int {
    SALEID, SaleDate, Time, Scode, Invoice, Store, Station, ARCode, TotalSale, Discount, Poll,
    Status, SubTotal, Taxes, Tenders,
    TaxRate1, TaxAmount1, TaxTax1,
    TendType1 = TaxRate1 + 15, TendAmount1, TendRef1, TendAuth1,
    Taxed = TendType1 + 20, Spare, Reference, Description, Spare2, HubUID,
    TaxCode1, TaxCode2, TaxCode3, TaxCode4, TaxCode5,
    Count
};
constexpr int taxRate(int entry) { return TaxRate1 + 3 * (entry - 1); }
constexpr int taxAmount(int entry) { return TaxAmount1 + 3 * (entry - 1); }
constexpr int taxTax(int entry) { return TaxTax1 + 3 * (entry - 1); }
constexpr int tendType(int entry) { return TendType1 + 4 * (entry - 1); }
constexpr int tendAmount(int entry) { return TendAmount1 + 4 * (entry - 1); }
constexpr int tendRef(int entry) { return TendRef1 + 4 * (entry - 1); }
constexpr int tendAuth(int entry) { return TendAuth1 + 4 * (entry - 1); }
constexpr int taxCode(int entry) { return TaxCode1 + (entry - 1); }
} // namespace sales_head_column

// One sale, payment or other transaction of the point of sale. Table 8, the head office's
// consolidated header, has its own key and index set; any other number gives table 1, whose
// SqlName is "SALESHEAD" followed by the store number.
const TableDef& salesHeadTableDef(short number = table::SalesHead);

} // namespace zol
