#pragma once

#include "db/table_def.h"
#include "tables/table_numbers.h"

#include <QList>

namespace zol {

namespace tender_types_column {
enum : int { TenderID, Description, TenderType, EDC, Drawer, PrintReceipt, ExchangeRate, Count };
} // namespace tender_types_column

class Database;

// One of the tenders every new store starts with.
struct StandardTender {
    short tenderId;
    const char* description;
    short tenderType;   // 0 on account, 1 cash, 2 check, 3 credit card, 4 debit, 14 layaway
    const char* edc;
    const char* drawer; // "Y": the tender opens the cash drawer
};

// The ten standard tenders, TenderID 0 to 9, in the order they are inserted.
const QList<StandardTender>& standardTenders();

// Table 3, the ways a sale can be paid; TenderID 0 is the charge ("On Account") tender.
// Creating the table inserts the standard tenders, all or none.
const TableDef& tenderTypesTableDef();

// Inserts the standard tenders through the record buffer of `table` (PrintReceipt blank,
// ExchangeRate 0), in one transaction. False (db.lastError() set) when any insert failed;
// then none remains.
bool InsertStandardTenders(Database& db, short table);

} // namespace zol
