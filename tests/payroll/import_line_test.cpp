/*
 * Checks how parseImportLine reads an employee line: number, last and first name either quoted
 * together or as two fields, then a credit limit in whole units. Blank lines, unreadable lines and
 * a limit carried from the line before through a Currency passed by reference are covered too.
 */
#include "payroll/import_line.h"

#include <gtest/gtest.h>

using namespace zol;
using Kind = ParsedImportLine::Kind;

TEST(ImportLine, LayoutsAndFieldRules)
{
    // Names split at the first comma inside the quotes, fields past the limit are ignored, and a
    // limit of 12.5 gives 1250 cents.
    struct Case {
        const char* line;
        Kind kind;
        const char* number;
        const char* last;
        const char* first;
        std::int64_t limitCents;
    } cases[] = {
        {"1001,\"Doe, John\",250", Kind::Employee, "1001", "Doe", "John", 25000},
        {"  1001,\"Doe, John\",250,  ", Kind::Employee, "1001", "Doe", "John", 25000},
        {"1001,Doe,  \"John\",12.5", Kind::Employee, "1001", "Doe", "John", 1250},
        {"1002,\"Roe, Ann, Marie\",300", Kind::Employee, "1002", "Roe", "Ann, Marie", 30000},
        {"1003,\"O'Hara, Sean\",0", Kind::Employee, "1003", "O'Hara", "Sean", 0},
        {"1004,Lee,Kim,100,x,y", Kind::Employee, "1004", "Lee", "Kim", 10000},
        {"", Kind::Blank, "", "", "", 0},
        {"   ", Kind::Blank, "", "", "", 0},
        {",", Kind::Blank, "", "", "", 0},
        // An unreadable line still gives its employee number: he is in the file.
        {"1005,Doe,John", Kind::Unreadable, "1005", "", "", 0},
        {"1006,Doe,John,lots", Kind::Unreadable, "1006", "", "", 0},
        {"1007,Doe,John,", Kind::Unreadable, "1007", "", "", 0},
        {"1001,\"Doe, John\",N/A", Kind::Unreadable, "1001", "", "", 0},
        {",Doe,John,5", Kind::Unreadable, "", "", "", 0},
    };
    for (const auto& c : cases) {
        // A fresh Currency for each line, so no limit carries between cases.
        Currency carried;
        const ParsedImportLine parsed = parseImportLine(QString::fromLatin1(c.line), carried);
        EXPECT_EQ(parsed.kind, c.kind) << c.line;
        EXPECT_EQ(parsed.employee.employeeNumber, QString::fromLatin1(c.number)) << c.line;
        // Names and limit are checked only for employee lines; other kinds only report the number.
        if (parsed.kind != Kind::Employee)
            continue;
        EXPECT_EQ(parsed.employee.lastName, QString::fromLatin1(c.last)) << c.line;
        EXPECT_EQ(parsed.employee.firstName, QString::fromLatin1(c.first)) << c.line;
        EXPECT_EQ(parsed.employee.creditLimit, Currency::fromCents(c.limitCents)) << c.line;
    }
}

// A line with a quoted name and empty trailing fields takes the carried limit, which is zero
// before any line has set one.
TEST(ImportLine, AnEmptyFifthFieldCarriesTheLimitOfTheLineBefore)
{
    Currency carried;
    ASSERT_EQ(parseImportLine(QStringLiteral("1,\"A, B, C\",,"), carried).employee.creditLimit, Currency());
    ASSERT_EQ(parseImportLine(QStringLiteral("2,Doe,John,75"), carried).kind, Kind::Employee);
    // Takes 75, the limit of the line before.
    const ParsedImportLine carriedLine = parseImportLine(QStringLiteral("3,\"Roe, Ann, Marie\",,"), carried);
    ASSERT_EQ(carriedLine.kind, Kind::Employee);
    EXPECT_EQ(carriedLine.employee.creditLimit, Currency::fromWhole(75));
    // An unreadable line does not change what is carried.
    parseImportLine(QStringLiteral("4,x,y,zz"), carried);
    EXPECT_EQ(carried, Currency::fromWhole(75));
}
