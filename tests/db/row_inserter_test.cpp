#include "db/record_ops.h"
#include "db/row_inserter.h"
#include "db/table_registry.h"
#include "db_fixture.h"
#include "support/qt_printers.h"
#include "walk_table.h"

#include <QSqlQuery>

namespace zol::test {

namespace {

class RowInserterTest : public WalkTableTest {
protected:
    // Every row of the table, in Seq order, as "seq|code|note|amount".
    QStringList tableRows()
    {
        QStringList rows;
        QSqlQuery query(db().connection());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT Seq, Code, Note, CAST(ROUND(Amount * 100) AS INTEGER) FROM Walk ORDER BY Seq")));
        while (query.next())
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(query.value(0).toInt())
                        .arg(query.value(1).toString().trimmed(), query.value(2).toString().trimmed())
                        .arg(query.value(3).toLongLong());
        return rows;
    }
};

} // namespace

// Rows of several shapes (blank fields go in as constants) and more rows than one statement
// holds, so they are split into statements of different sizes: every row must arrive once,
// with its own values, whatever statement it went in.
TEST_P(RowInserterTest, RowsOfMixedShapesArriveWholeAndOnce)
{
    RowInserter inserter(db(), walk::Table);
    RecordBuffer& row = db().buffer(walk::Table);
    QStringList expected;
    for (int seq = 1; seq <= 203; ++seq) {
        row.clear();
        row.setInt32(walk::Seq, seq);
        row.setText(walk::Code, QStringLiteral("C%1").arg(seq % 7));
        const bool noted = seq % 50 < 40;   // long stretches of one shape, then of the other
        if (noted)
            row.setText(walk::Note, QStringLiteral("n%1").arg(seq));
        const int cents = seq % 5 == 0 ? 0 : seq * 3;   // some amounts blank as well
        row.setMoney(walk::Amount, Currency::fromCents(cents));
        ASSERT_TRUE(inserter.add()) << db().lastError().text.toStdString();
        expected << QStringLiteral("%1|C%2|%3|%4").arg(seq).arg(seq % 7).arg(noted ? QStringLiteral("n%1").arg(seq) : QString()).arg(cents);
    }
    EXPECT_EQ(inserter.pending(), 203);
    ASSERT_TRUE(inserter.flush()) << db().lastError().text.toStdString();
    EXPECT_EQ(inserter.pending(), 0);
    EXPECT_EQ(tableRows(), expected);

    // A second flush with the same statements: values left bound from the first must not leak.
    for (int seq = 301; seq <= 302; ++seq) {
        row.clear();
        row.setInt32(walk::Seq, seq);
        row.setText(walk::Code, QStringLiteral("C%1").arg(seq % 7));
        ASSERT_TRUE(inserter.add());
        expected << QStringLiteral("%1|C%2||0").arg(seq).arg(seq % 7);
    }
    ASSERT_TRUE(inserter.flush()) << db().lastError().text.toStdString();
    EXPECT_EQ(tableRows(), expected);

    // Rows alike in all but their number (the values they share may be bound once for the
    // statement), added in falling order: each keeps its own number, and they go in in the
    // order they were added.
    QStringList added;
    for (int seq = 440; seq > 400; --seq) {
        row.clear();
        row.setInt32(walk::Seq, seq);
        row.setText(walk::Code, QStringLiteral("S"));
        row.setText(walk::Note, QStringLiteral("same"));
        row.setMoney(walk::Amount, Currency::fromCents(125));
        ASSERT_TRUE(inserter.add());
        added << QString::number(seq);
    }
    ASSERT_TRUE(inserter.flush()) << db().lastError().text.toStdString();
    for (int seq = 401; seq <= 440; ++seq)
        expected << QStringLiteral("%1|S|same|125").arg(seq);
    EXPECT_EQ(tableRows(), expected);
    if (GetParam() == Provider::Sqlite) {
        QStringList order;
        QSqlQuery query(db().connection());
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT Seq FROM Walk WHERE Seq > 400 ORDER BY rowid")));
        while (query.next())
            order << query.value(0).toString();
        EXPECT_EQ(order, added);
    }
}

TEST_P(RowInserterTest, ARowThatCannotGoInFailsTheFlushWithTheReason)
{
    RowInserter inserter(db(), walk::Table);
    RecordBuffer& row = db().buffer(walk::Table);
    for (int seq : {1, 2, 1}) {   // Seq is unique
        row.clear();
        row.setInt32(walk::Seq, seq);
        row.setText(walk::Code, QStringLiteral("A"));
        ASSERT_TRUE(inserter.add());
    }
    EXPECT_FALSE(inserter.flush());
    EXPECT_TRUE(db().lastError().isSet());

    row.clear();
    row.setMoney(walk::Amount, Currency::invalid());
    EXPECT_FALSE(inserter.add());
    EXPECT_EQ(inserter.pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(Providers, RowInserterTest, ::testing::Values(Provider::Sqlite, Provider::Postgres),
                         providerLabel);

} // namespace zol::test
