/*
 * Builds a new store database and fills it with seed rows through the record layer. CreateStore
 * runs in a fixed order: make the folder, save the connection keys, build the Database from the
 * saved keys, register and fill the company table, then open the tables. AddAccount and AddSale
 * fill one record buffer at a time and insert it, clearing the buffer before its fields are set.
 */
#include "tables/store_seed.h"

#include "db/database.h"
#include "db/db_context.h"
#include "db/record_ops.h"
#include "db/table_registry.h"
#include "platform/user_settings.h"
#include "tables/common_table.h"
#include "tables/names_table.h"
#include "tables/sales_head_table.h"
#include "tables/sales_item_table.h"
#include "tables/table_catalog.h"

#include <QDir>

namespace zol {

bool CreateSqliteStore(DbContext& state, const QString& folder, const QString& dbName,
                       const CompanySeed& company, QString* error)
{
    ConnectionSettings settings;
    settings.provider = Provider::Sqlite;
    settings.Server = folder;
    settings.DBName = dbName;
    return CreateStore(state, settings, folder, company, error);
}

bool CreateStore(DbContext& state, const ConnectionSettings& settings, const QString& folder,
                 const CompanySeed& company, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("Cannot create the folder %1").arg(folder));
    UserSettings& store = state.userSettings;
    // saveDatabaseKeys reports trouble through a non-empty result; an empty one means the keys
    // were written.
    if (!saveDatabaseKeys(store, {{QStringLiteral("Provider"), providerName(settings.provider)},
                                  {QStringLiteral("Server"), settings.Server},
                                  {QStringLiteral("DBName"), settings.DBName},
                                  {QStringLiteral("UserName"), settings.UserName},
                                  {QStringLiteral("DATAPATH"), folder}})
             .isEmpty())
        return fail(QStringLiteral("Cannot write the per-user settings at %1").arg(store.location(suiteApplication())));

    state.dataPath = folder;
    // The Database is built from the keys read back from the user settings, not from `settings`
    // directly, and it replaces any Database held before.
    state.database = std::make_unique<Database>(*state.dialogs, ConnectionSettings::read(store));
    Database& db = *state.database;
    if (!db.ConnectDatabase())
        return fail(QStringLiteral("Cannot open the database: ") + db.lastError().text);
    // Table 0 is registered and given its single record before OpenTables runs. Earlier steps such
    // as the folder and the saved keys stay in place if a later step fails.
    if (!RegisterTable(db, table::Common, commonTableDef(), folder))
        return fail(QStringLiteral("Cannot create the company table: ") + db.lastError().text);
    RecordBuffer& c = db.buffer(table::Common);
    c.clear();
    c.setText(common_column::Cname, company.name);
    c.setInt16(common_column::StoreNumber, company.storeNumber);
    c.setText(common_column::MultiStore, company.storeType);
    c.setText(common_column::USEurope, company.dayFirst ? QStringLiteral("E") : QString());
    c.setInt16(common_column::MaxStations, 4);
    if (!RecordOp(db, table::Common, op::Insert, 0))
        return fail(QStringLiteral("Cannot write the company record: ") + db.lastError().text);
    if (!OpenTables(state))
        return fail(QStringLiteral("Cannot open the store's tables"));
    // Tables 1 to 6 are opened one by one after OpenTables, stopping at the first failure with
    // that table number in the reason; tables 7 to 9 are not in this loop.
    for (short table = 1; table <= 6; ++table)
        if (!OpenTable(*state.database, table))
            return fail(QStringLiteral("Cannot open table %1: %2").arg(table).arg(state.database->lastError().text));
    return true;
}

bool AddAccount(Database& db, const AccountSeed& account)
{
    using namespace names_column;
    // ReadLastAccount leaves the highest existing account in the buffer, so a table whose last
    // NameID is 41 gives 42. When it returns false, the new account takes 1.
    const std::int32_t nameId = ReadLastAccount(db) ? db.buffer(table::Names).int32(NameID) + 1 : 1;
    RecordBuffer& names = db.buffer(table::Names);
    // Clearing drops the fields read from the last account, so only the seed's fields reach the
    // new row.
    names.clear();
    names.setInt32(NameID, nameId);
    names.setText(ARCode, account.arCode);
    names.setText(BUSINESS, account.business);
    names.setText(LASTNAME, account.lastName);
    names.setText(FIRSTNAME, account.firstName);
    names.setText(MAIL, account.mail);
    names.setMoney(BALANCE, account.balance);
    names.setMoney(LIMIT, account.limit);
    names.setText(DELETEFLAG, account.deleteFlag);
    return RecordOp(db, table::Names, op::Insert, 0);
}

bool AddSale(Database& db, const SaleSeed& sale)
{
    {
        using namespace sales_head_column;
        RecordBuffer& head = db.buffer(table::SalesHead);
        head.clear();
        head.setInt32(SALEID, sale.saleId);
        head.setText(Invoice, sale.invoice);
        head.setText(SaleDate, sale.saleDate);
        head.setInt16(Time, sale.time);
        head.setText(Scode, QStringLiteral("CLERK"));
        head.setInt16(Store, sale.store);
        head.setInt16(Station, sale.station);
        head.setText(ARCode, sale.arCode);
        head.setMoney(TotalSale, sale.totalSale);
        head.setMoney(SubTotal, sale.totalSale);
        head.setText(Status, sale.status);
        head.setText(Description, sale.description);
        head.setInt16(Tenders, static_cast<std::int16_t>(sale.tenders.size()));
        // At most five tenders are written, one per tender group; a sixth would land on
        // tendType(6) = 30 + 20 = 50, which is Taxed.
        for (int t = 0; t < sale.tenders.size() && t < 5; ++t) {
            head.setInt16(tendType(t + 1), sale.tenders[t].first);
            head.setMoney(tendAmount(t + 1), sale.tenders[t].second);
        }
        // The header goes in before its lines, so if it fails no line is written. A later line
        // failure leaves the header and the earlier lines in place.
        if (!RecordOp(db, table::SalesHead, op::Insert, 0))
            return false;
    }
    using namespace sales_item_column;
    RecordBuffer& item = db.buffer(table::SalesItem);
    for (int line = 0; line < sale.items.size(); ++line) {
        const ItemSeed& seed = sale.items[line];
        item.clear();
        item.setInt32(SaleID, sale.saleId);
        item.setInt16(StoreNum, sale.store);
        item.setText(Invoice, sale.invoice);
        // Lines are numbered from 1, so a sale with three items gets LineNum 1, 2 and 3.
        item.setValue(LineNum, line + 1);
        item.setText(SCode, QStringLiteral("CLERK"));
        item.setInt32(InvUID, seed.invUid);
        item.setText(SL, seed.sl);
        item.setText(Description, seed.description);
        item.setValue(Shipped, 1);
        item.setMoney(ItemPrice, seed.lineTotal);
        item.setMoney(ListPrice, seed.lineTotal);
        item.setMoney(LineTotal, seed.lineTotal);
        item.setText(SaleDate, sale.saleDate);
        if (!RecordOp(db, table::SalesItem, op::Insert, 0))
            return false;
    }
    return true;
}

} // namespace zol
