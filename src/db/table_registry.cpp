/*
 * Registers the suite's tables with a Database. Each table number gets a TableInfo row built from
 * its TableDef, plus a fresh record buffer and record set. When the database lacks the table, it
 * is created together with its indexes in one transaction. OpenTables drives the start: it opens
 * the database, registers table 0 and reads its first row, whose StoreNumber and MultiStore fields
 * decide the names of tables 1 and 4 and whether tables 7, 8 and 9 are registered. The remaining
 * functions rename columns, fill the key segments, and read or write a field of a table's current
 * row.
 */
#include "db/table_registry.h"

#include "db/connection.h"
#include "db/database.h"
#include "db/record_ops.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "db/db_context.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace zol {

namespace {

bool ensureConnected(Database& db)
{
    // Connects only when not connected already; false when the connection cannot be made.
    return db.Connected() || db.ConnectDatabase();
}

bool isPlainName(const QString& name)
{
    // A letter or "_" followed by letters, digits or "_": "Tend_1" passes, while "1Tend" and "Sale
    // ID" fail, so a name that passes adds only identifier characters to the rename text.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

bool run(Database& db, const QString& text)
{
    QSqlQuery query(db.connection());
    if (!query.exec(text)) {
        // The query's error is copied into db so callers and registerOrSay can report it.
        db.setError(query.lastError());
        return false;
    }
    return true;
}

} // namespace

bool RegisterTable(Database& db, short table, const TableDef& def, const QString& dataFolder,
                   const QString& storeNumberText, const QString& tableName)
{
    if (!Database::validTable(table)) {
        db.setError(QStringLiteral("There is no table number %1.").arg(table));
        return false;
    }
    TableInfo& row = db.tableInfo(table);
    // Starts from an empty row so nothing from an earlier registration of the same number stays.
    row = TableInfo();
    // The store suffix applies only to defs that take it: sqlName "SALESHEAD" with store text "1"
    // gives "SALESHEAD1", and the legacy file name gets the same suffix before ".ZOL".
    const QString suffix = def.sqlNameTakesStoreNumber ? storeNumberText : QString();
    // A non-empty tableName replaces both the logical and the SQL name, and no store suffix is
    // added to it.
    row.LogicalName = tableName.isEmpty() ? def.logicalName : tableName;
    row.SqlName = tableName.isEmpty() ? def.sqlName + suffix : tableName;
    row.Title = def.title;
    if (!def.legacyFile.isEmpty())
        row.LegacyFile = joinPath(dataFolder, def.legacyFile + suffix + QStringLiteral(".ZOL"));
    row.def = def;
    // The copy carries the slot number, whatever number the catalog's def held.
    row.def->number = table;
    if (row.def->createSql)
        row.CreateSql = row.def->createSql(row.SqlName);
    if (row.def->indexSql)
        row.IndexSql = row.def->indexSql(row.SqlName);
    // Buffer and record set are rebuilt before the connection is checked, so they are reset even
    // when registering fails later.
    db.buffer(table) = RecordBuffer(def.columns);
    db.recordSet(table) = RecordSet();

    if (!ensureConnected(db))
        return false;
    // afterRegister is told through justCreated which of the two cases held.
    const bool exists = TableExists(db, row.SqlName);
    if (!exists && !CreateTable(db, table))
        return false;
    if (row.def->afterRegister)
        return row.def->afterRegister(db, table, !exists);
    return true;
}

bool TableExists(Database& db, const QString& sqlName)
{
    if (!ensureConnected(db))
        return false;
    // Names are compared upper-cased, so "saleshead1" matches "SALESHEAD1"; only the wanted name
    // is trimmed.
    const QString wanted = sqlName.trimmed().toUpper();
    for (const QString& name : db.dialect().userTables(db.connection()))
        if (name.toUpper() == wanted)
            return true;
    return false;
}

bool CreateTable(Database& db, short table)
{
    if (!Database::validTable(table) || !ensureConnected(db))
        return false;
    const TableInfo& row = db.tableInfo(table);
    if (row.CreateSql.trimmed().isEmpty()) {
        db.setError(QStringLiteral("There is no create statement for table %1.").arg(table));
        return false;
    }
    // The table and its indexes together, or nothing: a half-made table would be taken as
    // there by the next start.
    TransactionGuard transaction(db);
    // When no transaction could be begun, the error is cleared and creation goes on without one.
    if (!transaction.active())
        db.clearError();
    if (!run(db, db.dialect().createTableSql(row.CreateSql)))
        return false;
    // IndexSql holds several statements each ended by ";". Every non-blank piece runs alone,
    // translated by the dialect for the table's SqlName.
    for (const QString& piece : row.IndexSql.split(QLatin1Char(';'))) {
        if (piece.trimmed().isEmpty())
            continue;
        if (!run(db, db.dialect().createIndexSql(piece, row.SqlName)))
            return false;
    }
    return !transaction.active() || transaction.commit();
}

bool RenameColumn(Database& db, const QString& tableName, const QString& oldName, const QString& newName)
{
    if (!isPlainName(tableName) || !isPlainName(oldName) || !isPlainName(newName)) {
        db.setError(QStringLiteral("A table or column name may hold only letters, digits and \"_\"."));
        return false;
    }
    if (!ensureConnected(db))
        return false;
    return db.ExecuteStatement(db.dialect().renameColumnSql(tableName, oldName, newName)).ok;
}

void SetKeySegments(Database& db, short table, const QList<int>& columns, const QList<QVariant>& values)
{
    // At most kMaxSegments columns count. Slots past the count get column 0 and an empty value, so
    // no key segment from an earlier call remains.
    const int count = static_cast<int>(qMin<qsizetype>(columns.size(), Database::kMaxSegments));
    if (Database::validTable(table))
        db.tableInfo(table).SegmentCount = static_cast<short>(count);
    for (int i = 0; i < Database::kMaxSegments; ++i) {
        const auto at = static_cast<size_t>(i);
        if (i < count) {
            db.KeyColumn[at] = static_cast<short>(columns[i]);
            QVariant v = i < values.size() ? values[i] : QVariant();
            // Text holding a NUL becomes as many blanks: "A\0B" becomes three blanks.
            if (v.metaType().id() == QMetaType::QString) {
                const QString text = v.toString();
                if (text.contains(QChar(u'\0')))
                    v = QString(text.size(), QLatin1Char(' '));
            }
            db.KeyValue[at] = v;
        } else {
            db.KeyColumn[at] = 0;
            db.KeyValue[at] = QVariant();
        }
    }
}

QVariant FieldValue(Database& db, short table, int column)
{
    if (!Database::validTable(table))
        return {};
    const RecordSet& rows = db.recordSet(table);
    // Falls back to the column number itself when the record set maps no field to it.
    const int field = rows.fieldOfColumn(column);
    return rows.value(field >= 0 ? field : column);
}

void SetFieldValue(Database& db, short table, int column, const QVariant& value)
{
    if (!Database::validTable(table))
        return;
    RecordSet& rows = db.recordSet(table);
    // Nothing is written when the record set is at its end or the column has no field.
    if (rows.eof())
        return;
    const int field = rows.fieldOfColumn(column);
    if (field < 0)
        return;
    // Blank-only text is stored as an empty string: "   " becomes "".
    if (value.metaType().id() == QMetaType::QString && value.toString().trimmed().isEmpty())
        rows.setValue(field, QString());
    else
        rows.setValue(field, value);
}

QString SqlQuote(const QString& value, bool doubleQuotes)
{
    // Text holding a NUL comes back as blanks of its length. Text already holding a doubled quote
    // comes back unchanged. Otherwise each single quote becomes two, or a blank when doubleQuotes
    // is false: "O'Neil" gives "O''Neil" or "O Neil".
    if (value.contains(QChar(u'\0')))
        return QString(value.size(), QLatin1Char(' '));
    if (value.contains(QStringLiteral("''")))
        return value;
    QString out = value;
    out.replace(QLatin1Char('\''), doubleQuotes ? QStringLiteral("''") : QStringLiteral(" "));
    return out;
}

namespace {

bool registerOrSay(DbContext& state, short table, const TableCatalog& catalog,
                   const QString& storeNumberText = {})
{
    Database& db = *state.database;
    // A catalog with no description for the number stops the start with a critical message.
    const TableDef* def = catalog(table);
    if (!def) {
        state.dialogs->message(QStringLiteral("Table %1 has no description.").arg(table),
                               QStringLiteral("Error"), MessageIcon::Critical);
        return false;
    }
    if (RegisterTable(db, table, *def, state.dataPath, storeNumberText))
        return true;
    state.dialogs->message(QStringLiteral("The table %1 could not be opened or created.\r%2")
                               .arg(db.tableInfo(table).SqlName, db.lastError().text),
                           QStringLiteral("Error"), MessageIcon::Critical);
    return false;
}

} // namespace

bool OpenTables(DbContext& state, const TableCatalog& catalog)
{
    if (!state.database)
        state.database = std::make_unique<Database>(*state.dialogs);
    Database& db = *state.database;
    // Seven tables for a plain store; MultiStore "H" adds three and "S" adds one.
    db.tableCount = 7;
    if (!OpenDatabase(state))
        return false;

    // The company record decides which sales tables the store has.
    if (!registerOrSay(state, 0, catalog))
        return false;
    short opCode = op::GetFirstAlt;
    short key = 0;
    short bypass = 0;
    short spare = 0;
    QString statement;
    // Table 0 is opened and its first row read into buffer 0 by GetFirstAlt on key 0; the store
    // settings below come from that buffer.
    if (!OpenTable(db, 0) || !RecordOp(db, 0, opCode, key, bypass, spare, statement)) {
        QString text = QStringLiteral("The company record could not be read from %1.").arg(db.tableInfo(0).SqlName);
        if (db.lastError().isSet())
            text += QLatin1Char('\r') + db.lastError().text;
        state.dialogs->message(text, QStringLiteral("Error"), MessageIcon::Critical);
        return false;
    }
    const RecordBuffer& company = db.buffer(0);
    // StoreNumber 12 gives "12", the suffix for tables 1 and 4.
    const QString storeNumberText = QString::number(company.int16(company.indexOf(QStringLiteral("StoreNumber"))));
    const QString storeType = company.text(company.indexOf(QStringLiteral("MultiStore"))).trimmed().toUpper();
    if (storeType == QLatin1String("H")) {
        state.headOffice = true;
        db.tableCount += 3;
    } else if (storeType == QLatin1String("S")) {
        db.tableCount += 1;
        if (!registerOrSay(state, 7, catalog))
            return false;
    }
    // Tables 1 and 4 are registered after table 7 for "S" stores and before 8, 9 and 7 for "H"
    // stores. Tables 2, 5, 6 and 3 come last, in that order, for every store type.
    if (!registerOrSay(state, 1, catalog, storeNumberText) || !registerOrSay(state, 4, catalog, storeNumberText))
        return false;
    if (storeType == QLatin1String("H")) {
        for (short table : {short(8), short(9), short(7)})
            if (!registerOrSay(state, table, catalog))
                return false;
    }
    for (short table : {short(2), short(5), short(6), short(3)})
        if (!registerOrSay(state, table, catalog))
            return false;
    return true;
}

void CloseAllTables(DbContext& state)
{
    if (!state.database)
        return;
    // Only marks every slot closed; the registrations, buffers and connection are kept.
    for (short table = 0; table < Database::kTableSlots; ++table)
        state.database->tableInfo(table).IsOpen = false;
}

} // namespace zol
