#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <map>

namespace zol {

class Database;

// A declarative description of one of the suite's tables: what the table modules know and
// the record layer works from. The create and index texts are those the suite's programs
// send to SQL Server, kept letter for letter; the dialect of another database translates them.

enum class ColumnType {
    Char,      // CHAR(n): blank-padded fixed-length text of `width` characters
    SmallInt,  // 16-bit integer
    Integer,   // 32-bit integer
    Decimal,   // exact currency, four decimals in the buffer
    Real,      // 32-bit float
};

struct ColumnDef {
    QString name;       // as the shared schema spells it (SALEID, ARCode, TendAmount1)
    ColumnType type = ColumnType::Char;
    int width = 0;      // characters, for Char
    int scale = 4;      // decimals the column keeps, for Decimal: s of DECIMAL(p,s); a DECIMAL
                        // without one is DECIMAL(18,0) on SQL Server
};

struct IndexDef {
    QString prefix;     // "Create UNIQUE Index idx_0 On " (as given, blanks and case kept)
    QString columnList; // "(NameID);"
};

struct TableDef {
    short number = -1;          // table number 0 to 9
    QString logicalName;        // registry name: "NAMES", "SALESHEAD"...
    QString sqlName;            // name in the database; for tables 1 and 4 the prefix that the
                                // store-number text follows ("SALESHEAD" -> "SALESHEAD1")
    bool sqlNameTakesStoreNumber = false;
    QString title;
    QString legacyFile;         // legacy record-manager file name without ".ZOL"; empty: none

    QList<ColumnDef> columns;   // in create-statement order; column numbers index this list
    // Key number -> the column numbers of its segments, in order.
    std::map<int, QList<int>> keys;
    // The columns that identify one row for Update and Delete: those of the table's first
    // unique index or, for a table without one, those of key 0.
    QList<int> identityColumns;
    // The create-index statements in order, each prefix + SqlName + " " + columnList.
    QList<IndexDef> indexes;

    // The exact SQL Server CREATE TABLE text for the given SqlName.
    std::function<QString(const QString& sqlName)> createSql;
    // The exact SQL Server CREATE INDEX texts for the given SqlName, each ending in ";".
    std::function<QString(const QString& sqlName)> indexSql;

    // What the table's module does once its row is registered: `justCreated` tells whether
    // the table was created just now (standard rows to insert) or existed (old columns to
    // rename). False stops the start with db.lastError() as the reason. Empty: nothing.
    std::function<bool(Database& db, short table, bool justCreated)> afterRegister;

    // The column of that name (any case), -1 for none. The search begins at column `from` and
    // wraps round: a selection names its columns mostly in column order, so the caller that
    // maps one looks just after the last column found.
    int columnIndex(const QString& name, int from = 0) const
    {
        const int count = static_cast<int>(columns.size());
        for (int k = 0; k < count; ++k) {
            const int i = (from + k) % count;
            if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
};

} // namespace zol
