#include "reports/report_row.h"

#include <gtest/gtest.h>

using namespace zol;

namespace {

struct RowCase {
    const char* text;
    QList<ReportColumn> columns;
    QStringList cells;
};

constexpr auto L = CellAlign::Left;
constexpr auto C = CellAlign::Centre;
constexpr auto R = CellAlign::Right;

} // namespace

TEST(ReportRow, ParsesFormatsAndCells)
{
    const RowCase cases[] = {
        // the report's own rows
        {"<2000|^1500|>1500;1001|03/01/2026|12.50", {{L, 2000}, {C, 1500}, {R, 1500}}, {"1001", "03/01/2026", "12.50"}},
        {"^10000;ACME Stores", {{C, 10000}}, {"ACME Stores"}},
        {"<2000|<3000|>2500;Total Deductions||45.00", {{L, 2000}, {L, 3000}, {R, 2500}}, {"Total Deductions", "", "45.00"}},
        {"^10000; ", {{C, 10000}}, {" "}},
        // fewer cells than columns: the rest are empty
        {"<2000|^1500|>1500;1001", {{L, 2000}, {C, 1500}, {R, 1500}}, {"1001", "", ""}},
        {"<2000|>1500;", {{L, 2000}, {R, 1500}}, {"", ""}},
        // more cells than columns: extra left columns as wide as their text
        {"<2000;a|b|c", {{L, 2000}, {L, 0}, {L, 0}}, {"a", "b", "c"}},
        // no format, or an empty one: every cell as wide as its text
        {"just text", {{L, 0}}, {"just text"}},
        {";x|y", {{L, 0}, {L, 0}}, {"x", "y"}},
        {"", {{L, 0}}, {""}},
        // text before the ";" that is no format stays a cell
        {"Note; see below", {{L, 0}}, {"Note; see below"}},
        // a ";" inside the cells belongs to them
        {"<1000;a;b", {{L, 1000}}, {"a;b"}},
        // malformed entries: no sign, no width, junk, zero, negative, huge, blanks
        {"1500|>|<abc|^0|>-5|<99999999999| ^ 700 ;a|b|c|d|e|f|g",
         {{L, 1500}, {R, 0}, {L, 0}, {C, 0}, {R, 0}, {L, kMaxColumnTwips}, {C, 700}},
         {"a", "b", "c", "d", "e", "f", "g"}},
        {"<2000||>1500;a|b|c", {{L, 2000}, {L, 0}, {R, 1500}}, {"a", "b", "c"}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.text);
        const ReportRow row = parseReportRow(QString::fromUtf8(c.text));
        EXPECT_EQ(row.columns, c.columns);
        EXPECT_EQ(row.cells, c.cells);
    }
}
