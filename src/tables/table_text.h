#pragma once

#include "db/table_def.h"

#include <QList>
#include <QString>
#include <initializer_list>
#include <optional>

namespace zol {

// One column of a create statement: its definition exactly as the shared schema writes it
// ("ARCode CHAR (15) NOT NULL , "), and the buffer type where the SQL type alone does not
// give it (a BIGINT or NUMERIC column held as a 16-bit integer).
struct ColumnText {
    const char* definition;
    std::optional<ColumnType> bufferType = std::nullopt;
};

// Name, buffer type and width read from a column definition; nullopt when its SQL type is
// none of CHAR, SMALLINT, INTEGER, DECIMAL, REAL and no buffer type is given.
std::optional<ColumnDef> columnFromDefinition(const QString& definition,
                                              std::optional<ColumnType> bufferType);

// A description holding only the registry names of table `number`.
TableDef namedTable(short number, const char* logicalName, const char* sqlName,
                    const char* title, const char* legacyFile);

// One create-index statement: prefix (ending in " On ") and column list (ending in ";").
IndexDef index(const char* prefix, const char* columnList);

// Fills the columns, indexes and both statement builders of `def` from the definition texts:
// "Create Table " SqlName " (" definitions ");" and, per index, prefix SqlName " " columns.
void describeTable(TableDef& def, std::initializer_list<ColumnText> columns,
                   QList<IndexDef> indexes);

} // namespace zol
