/*
 * Checks fromDisplayDate on month-first and day-first text with slash, dash or dot separators, on
 * two- and four-digit years and on ISO form. Impossible dates, three-digit years, missing parts
 * and non-numbers give a null QDate.
 */
#include "platform/dates.h"

#include <gtest/gtest.h>

using namespace zol;

TEST(Dates, ReadsDateTextInEitherOrder)
{
    const struct {
        const char* text;
        bool dayFirst;
        QDate date;
    } cases[] = {
        {"03/01/2026", false, QDate(2026, 3, 1)},
        {"03/01/2026", true, QDate(2026, 1, 3)},
        {"3/9/2026", false, QDate(2026, 3, 9)},
        {" 3-9-26 ", false, QDate(2026, 3, 9)},
        {"31.12.99", true, QDate(1999, 12, 31)},
        {"2026-03-01", true, QDate(2026, 3, 1)},
        {"02/30/2026", false, QDate()},
        {"13/01/2026", false, QDate()},
        {"03/01/226", false, QDate()},
        {"03/01", false, QDate()},
        {"a/b/c", false, QDate()},
        {"", false, QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromDisplayDate(QString::fromLatin1(c.text), c.dayFirst), c.date) << c.text << " " << c.dayFirst;
}
