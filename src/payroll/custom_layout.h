#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zol {

// A payroll format's own column layout, from "<format>.prl" in the data folder: the columns
// the report and the export use instead of the fixed ones.
struct CustomColumn {
    enum class Kind { NamesColumn, AdditionalInfo, PayCode };
    Kind kind = Kind::NamesColumn;
    QString heading;
    int namesColumn = -1; // Names table column number, for NamesColumn
};

struct CustomLayout {
    QList<CustomColumn> columns;
    QStringList warnings; // lines that could not be read, for the run's log
};

// The layout file's path for a payroll format.
QString customLayoutPath(const QString& dataPath, const QString& format);

// Reads a layout file's lines: the third line holds the number of column lines that follow,
// less one; each column line is heading TAB code, where a code of -2 names an additional
// information definition, 0 or more a Names column, and the heading "Balance" adds no
// column. A later line "Store Desc = True" adds the pay-code column "Store Desc ". Lines
// that cannot be read are skipped and named in warnings; a count that is not a number
// takes every line that follows.
CustomLayout parseCustomLayout(const QStringList& lines, int namesColumnCount);

// The column heading row of a run with this layout: every column "^2000", then "Date" and
// "Amount" ("^1500|^1500") for detailed runs, or "Amount" ("^1500") for summarized ones.
QString customHeadingRow(const CustomLayout& layout, bool summarized);

} // namespace zol
