#pragma once

namespace zol::table {

// The table numbers every caller of the record layer uses.
inline constexpr short Common = 0;
inline constexpr short SalesHead = 1;
inline constexpr short Names = 2;
inline constexpr short TenderTypes = 3;
inline constexpr short SalesItem = 4;
inline constexpr short NameAdditionalInfo = 5;
inline constexpr short AIDefs = 6;
inline constexpr short ConsolidatedSales = 7;
inline constexpr short SalesHubHead = 8;
inline constexpr short SaleHubItem = 9;

} // namespace zol::table
