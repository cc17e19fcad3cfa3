/*
 * Checks that parseCustomLayout turns layout lines into columns and warnings, and that
 * customHeadingRow builds the heading from them. The lines are two lines of preamble, a count,
 * heading-and-number lines separated by a tab, and a Store Desc switch. customHeadingRow returns a
 * width spec, a semicolon, then the names. Date and Amount are added after the layout's columns
 * when the second argument is false; only Amount is added when it is true.
 */
#include "payroll/custom_layout.h"

#include <gtest/gtest.h>

using namespace zol;

TEST(CustomLayout, ColumnsBalanceAndPayCode)
{
    const QStringList lines = {"Custom export", "v1", "3",
                               "Employee\t2", "Balance\t15", "Last\t3", "Badge\t-2",
                               "Store Desc = True"};
    const CustomLayout layout = parseCustomLayout(lines, 52);
    // The three heading lines and the Store Desc line make four columns: Employee reads names
    // column 2, Badge (-2) becomes additional info, and Store Desc becomes the pay code column.
    ASSERT_EQ(layout.columns.size(), 4);
    EXPECT_EQ(layout.columns[0].namesColumn, 2);
    EXPECT_EQ(layout.columns[1].heading, QStringLiteral("Last"));
    EXPECT_EQ(layout.columns[2].kind, CustomColumn::Kind::AdditionalInfo);
    EXPECT_EQ(layout.columns[3].kind, CustomColumn::Kind::PayCode);
    EXPECT_TRUE(layout.warnings.isEmpty());
    // With false, Date and Amount follow the four layout columns, which gives six widths and six
    // names.
    EXPECT_EQ(customHeadingRow(layout, false),
              QStringLiteral("^2000|^2000|^2000|^2000|^1500|^1500;Employee|Last|Badge|Store Desc |Date|Amount"));
    EXPECT_EQ(customHeadingRow(layout, true),
              QStringLiteral("^2000|^2000|^2000|^2000|^1500;Employee|Last|Badge|Store Desc |Amount"));
}

TEST(CustomLayout, OnlyThePayCodeLineGivesPayCodeDateAndAmount)
{
    // A count of -1 with no heading lines still yields the Store Desc column, so the heading is
    // that column plus Date and Amount.
    const CustomLayout layout = parseCustomLayout({"a", "b", "-1", "Store Desc = True"}, 52);
    ASSERT_EQ(layout.columns.size(), 1);
    EXPECT_EQ(customHeadingRow(layout, false), QStringLiteral("^2000|^1500|^1500;Store Desc |Date|Amount"));
}

TEST(CustomLayout, MalformedLinesAreSkippedAndNamed)
{
    struct Case {
        QStringList lines;
        int columns;
        int warnings;
    } cases[] = {
        {{}, 0, 1},
        {{"a", "b"}, 0, 1},
        {{"a", "b", "x", "Emp\t2", "Last\t3"}, 2, 1},        // count not a number: take all
        {{"a", "b", "1", "Emp\t2", "NoCode", "Z\t99"}, 1, 1}, // count limits to two lines
        {{"a", "b", "2", "Emp\t2", "Bad\t-7", "Big\t52"}, 1, 2},
    };
    // An empty list or one that stops before the count gives no columns and one warning. Bad lines
    // are dropped, and each dropped line adds to the warnings instead of stopping the parse.
    for (const auto& c : cases) {
        const CustomLayout layout = parseCustomLayout(c.lines, 52);
        EXPECT_EQ(layout.columns.size(), c.columns) << c.lines.join(u'/').toStdString();
        EXPECT_EQ(layout.warnings.size(), c.warnings) << c.lines.join(u'/').toStdString();
    }
}
