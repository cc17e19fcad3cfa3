/*
 * Describes table 3 (tender types) once and seeds it with the standard tenders. The description is
 * built lazily into a function-local static. Its afterRegister hook calls InsertStandardTenders
 * only when registration reports that the table was just created. That routine writes each
 * standard tender through the table's shared record buffer inside one transaction and commits only
 * after every insert has succeeded.
 */
#include "tables/tender_types_table.h"

#include "db/database.h"
#include "db/record_ops.h"
#include "tables/table_text.h"

namespace zol {

namespace {

TableDef makeTenderTypesTableDef()
{
    TableDef def = namedTable(table::TenderTypes, "TenderTypes", "TenderTypes",
                              "Tender Types", "TenderTypes");
    // TenderID is BIGINT in the schema and a 16-bit number in the buffer.
    describeTable(def, {
        {"TenderID     BIGINT, ", ColumnType::SmallInt},
        {"Description   CHAR( 20), "},
        {"TenderType    SMALLINT, "},
        {"EDC          CHAR( 1), "},
        {"Drawer        CHAR( 1), "},
        {"PrintReceipt  CHAR( 1), "},
        {"ExchangeRate  REAL"},
    }, {
        index("Create UNIQUE  CLUSTERED  Index idx_0 On ", "(TenderID);"),
    });
    using namespace tender_types_column;
    def.keys = {{0, {TenderID}}};
    // Row identity: the first unique index, idx_0 (TenderID).
    def.identityColumns = {TenderID};
    // Runs after the table is registered. For an existing table it returns true without touching
    // any rows, so the standard rows are added only on creation. A failed seeding makes the hook
    // return false.
    def.afterRegister = [](Database& db, short table, bool justCreated) {
        return !justCreated || InsertStandardTenders(db, table);
    };
    return def;
}

} // namespace

const TableDef& tenderTypesTableDef()
{
    // Built on the first call and shared afterwards, so every caller gets the same object.
    static const TableDef def = makeTenderTypesTableDef();
    return def;
}

const QList<StandardTender>& standardTenders()
{
    static const QList<StandardTender> tenders = {
        {0, "On Account", 0, "N", "N"},
        {1, "Cash", 1, "N", "Y"},
        {2, "Check", 2, "N", "N"},
        {3, "Master Card", 3, "N", "N"},
        {4, "Visa", 3, "N", "N"},
        {5, "Discover", 3, "N", "N"},
        {6, "AMEX", 3, "N", "N"},
        {7, "Debit", 4, "N", "N"},
        {8, "Layaway Account", 14, "N", "N"},
        {9, "Other Credit Card", 3, "N", "N"},
    };
    return tenders;
}

bool InsertStandardTenders(Database& db, short table)
{
    using namespace tender_types_column;
    RecordBuffer& buffer = db.buffer(table);
    // A buffer whose column count differs from this table's description is rebuilt from those
    // columns before use.
    if (buffer.size() != tenderTypesTableDef().columns.size())
        buffer = RecordBuffer(tenderTypesTableDef().columns);
    // Cleared once, before the loop. PrintReceipt and ExchangeRate are never set here, so every
    // row keeps whatever clear() left in them, while the five set fields are overwritten for each
    // row.
    buffer.clear();

    TransactionGuard transaction(db);
    // Without a transaction no insert is tried at all.
    if (!transaction.active())
        return false;
    for (const StandardTender& tender : standardTenders()) {
        buffer.setInt16(TenderID, tender.tenderId);
        buffer.setText(Description, QString::fromLatin1(tender.description));
        buffer.setInt16(TenderType, tender.tenderType);
        buffer.setText(EDC, QString::fromLatin1(tender.edc));
        buffer.setText(Drawer, QString::fromLatin1(tender.drawer));
        // Returning here skips commit(), so the guard is never committed and the rows inserted so
        // far are not kept.
        if (!Insert(db, table))
            return false;
    }
    return transaction.commit();
}

} // namespace zol
