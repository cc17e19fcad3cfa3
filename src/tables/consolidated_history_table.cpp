/*
 * Describes the consolidated sales history table, table 7: its column texts, the four indexes
 * built from them, and the keys and identity columns the record layer uses.
 * consolidatedHistoryTableDef builds the description once and hands out the same object on every
 * call.
 */
#include "tables/consolidated_history_table.h"

#include "tables/table_text.h"

namespace zol {

namespace {

TableDef makeConsolidatedHistoryTableDef()
{
    TableDef def = namedTable(table::ConsolidatedSales, "ConsolidatedSales",
                              "ConsolidatedSales", "ConsolidatedSales", "ConsolidatedHistory");
    describeTable(def, {
        {"Store SMALLINT, "},
        {"Invoice CHAR (7), "},
        {"InvDate CHAR (8), "},
        {"Amount decimal (15,4),"},
        {"PaymentDesc CHAR (15), "},
        {"ARCode CHAR (15), "},
        {"Poll CHAR (1),"},
        {"Spare CHAR (10)"},
    }, {
        index("Create Index idx_0 On ", "(ARCode,invDate,Store,Invoice);"),
        index("Create Index idx_1 On ", "(ARCode,Store,Invoice);"),
        index("Create Index idx_2 On ", "(Store,Invoice);"),
        index("Create Index idx_3 On ", "(Poll);"),
    });
    using namespace consolidated_history_column;
    // Key k follows index idx_k.
    def.keys = {
        {0, {ARCode, InvDate, Store, Invoice}},
        {1, {ARCode, Store, Invoice}},
        {2, {Store, Invoice}},
        {3, {Poll}},
    };
    // No index is unique: a row is identified by all columns of key 0.
    def.identityColumns = def.keys.at(0);
    return def;
}

} // namespace

const TableDef& consolidatedHistoryTableDef()
{
    // A function-local static is built on the first call only; every later call returns the same
    // reference.
    static const TableDef def = makeConsolidatedHistoryTableDef();
    return def;
}

} // namespace zol
