#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zol {

// One row of a report table, as the report builders write it: the column format (per
// column an alignment sign "<" left, "^" centred or ">" right and a width in twips,
// separated by "|"), ";", then the cells separated by "|". For example
// "<2000|^1500|>1500;1001|03/01/2026|12.50".

enum class CellAlign { Left, Centre, Right };

struct ReportColumn {
    CellAlign align = CellAlign::Left;
    int width = 0;   // twips; 0 means "as wide as its text"
    bool operator==(const ReportColumn&) const = default;
};

struct ReportRow {
    QList<ReportColumn> columns;   // one per cell, never fewer than cells
    QStringList cells;             // as many as columns
};

// The widest column a format may ask for (100 inches); wider asks are cut to it.
constexpr int kMaxColumnTwips = 144000;

// Parses a row text. Nothing is dropped and nothing fails:
// - no ";", or text before it that is no format (an entry not starting with a sign or a
//   digit): the whole text is cells, each in a column as wide as its text;
// - an empty format: the same, for the cells behind the ";";
// - a format entry without a sign is left-aligned; one whose width is missing, not a
//   number or not positive is as wide as its text; a width above kMaxColumnTwips is cut;
// - fewer cells than columns: the missing cells are empty;
// - more cells than columns: each extra cell gets a left-aligned column as wide as its text.
ReportRow parseReportRow(const QString& text);

} // namespace zol
