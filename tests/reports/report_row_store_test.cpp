#include "reports/report_row_store.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace zol;

// Rows come back exactly as they went in, whatever their format: shared formats, rows
// without one, empty cells, text beyond Latin-1, and an empty row.
TEST(ReportRowStore, GivesBackEveryRowAsItWasAppended)
{
    const QStringList rows = {
        QStringLiteral("<2000|^1500|^1500|^1000|>1500;555001|12/01/2026|09:30 AM|D|10.00"),
        QStringLiteral("^7000;Error: Employee balance not cleared. Employee:555002"),
        QStringLiteral("<2000|^1500|^1500|^1000|>1500;Total Deductions||||27.34"),
        QStringLiteral("a row without a format"),
        QString(),
        QStringLiteral(";"),
        QStringLiteral("<2000|<3000|>2500;555001|Dvořák, Zoë |€ 4.00"),
        QStringLiteral("<2000|^1500|^1500|^1000|>1500;555002|12/02/2026|10:15 AM|D|-20.00"),
        QStringLiteral("<9000;Invoice 0000012; a second semicolon"),
    };
    ReportRowStore store;
    for (const QString& row : rows)
        store.append(row);
    ASSERT_EQ(store.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(QString::fromUtf8(store.at(i)), rows[i]) << i;
    store.clear();
    EXPECT_TRUE(store.isEmpty());
}

// More distinct formats than the store numbers: the rows beyond are kept whole, not lost or
// given another row's format.
TEST(ReportRowStore, RowsBeyondTheFormatsItCanNumberAreKeptWhole)
{
    ReportRowStore store;
    const int count = 70000;
    for (int i = 0; i < count; ++i)
        store.append(QStringLiteral("<%1;cell %1").arg(i));
    ASSERT_EQ(store.size(), count);
    for (int i : {0, 1, 65533, 65534, 65535, 65536, 69999})
        EXPECT_EQ(QString::fromUtf8(store.at(i)), QStringLiteral("<%1;cell %1").arg(i)) << i;
}
