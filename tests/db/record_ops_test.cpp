/*
 * Exercises RecordOp and its companions on the Walk table, once for each provider. SetUp inserts
 * the nine kRows through Insert and then opens the table, so every test starts on the same data.
 * The helpers fill the buffer from a WalkRow, run an operation with an optional statement, bypass
 * and binds, and look rows up by Seq through key 5. The tests cover walks in key order, keyed
 * comparisons, padding and rounding of read values, updates refused after another connection's
 * change, transactions and savepoints, caller statements, and the mapping of selected fields to
 * columns.
 */
#include "db/record_ops.h"
#include "db/table_registry.h"
#include "db_fixture.h"
#include "walk_table.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace zol::test {
namespace {

// One seed row. fill writes its fields to the Seq, Code, Dt, Grp and Sub columns and derives
// Amount from seq.
struct WalkRow {
    int seq;
    const char* code;
    const char* dt;
    short grp;
    int sub;
};

// Rows that share leading key columns and differ in a middle one, so a walk that only moves
// the last column would skip some.
const QList<WalkRow> kRows = {
    {1, "A", "20240101", 1, 1}, {2, "A", "20240101", 2, 1}, {3, "A", "20240102", 1, 1},
    {4, "A", "20240101", 1, 2}, {5, "B", "20240101", 1, 1}, {6, "O'Brien", "20240103", 1, 1},
    {7, "A", "20240102", 1, 1}, {8, "C", "20231231", 3, 9}, {9, "B", "20240101", 1, 1},
};

class RecordOpTest : public WalkTableTest {
protected:
    void SetUp() override
    {
        WalkTableTest::SetUp();
        // After a fatal failure in the base SetUp there is no usable table, so seeding stops here
        // instead of piling up more failures.
        if (HasFatalFailure())
            return;
        for (const WalkRow& row : kRows) {
            fill(row);
            // Each row is inserted from the buffer, and the streamed text shows the database's
            // reason if an insert fails.
            ASSERT_TRUE(RecordOp(db(), walk::Table, op::Insert, 0)) << db().lastError().text.toStdString();
        }
        // OpenTable runs after the inserts, so every test starts with the table open.
        ASSERT_TRUE(OpenTable(db(), walk::Table));
    }

    RecordBuffer& buffer() { return db().buffer(walk::Table); }

    void fill(const WalkRow& row)
    {
        // Clearing first leaves the columns a row does not set, such as Limit and Note, at their
        // blank values; ValuesComeBackExactAndPadded relies on that.
        buffer().clear();
        buffer().setInt32(walk::Seq, row.seq);
        buffer().setText(walk::Code, QString::fromUtf8(row.code));
        buffer().setText(walk::Dt, QString::fromLatin1(row.dt));
        buffer().setInt16(walk::Grp, row.grp);
        buffer().setInt32(walk::Sub, row.sub);
        // Amount is seq*100+5 cents, so seq 6 holds 6.05 and seq 4 holds 4.05, values that later
        // tests check.
        buffer().setMoney(walk::Amount, Currency::fromCents(row.seq * 100 + 5));
        buffer().setReal(walk::Rate, 0.0825f);
    }

    // Wraps the full RecordOp overload; spare is a throwaway local the overload needs as an
    // argument.
    bool op(short code, short key, QString statement = {}, short bypass = 0, const QVariantList& binds = {})
    {
        short spare = 0;
        return RecordOp(db(), walk::Table, code, key, bypass, spare, statement, binds);
    }

    // Only Seq is set before the read, so the other buffer fields keep whatever they held.
    bool readSeq(short opCode, int seq)
    {
        buffer().setInt32(walk::Seq, seq);
        return op(opCode, 5);
    }

    int seq() { return buffer().int32(walk::Seq); }

    // The sequence numbers in the order of key `key`'s columns.
    static QList<int> inKeyOrder(const QList<int>& columns)
    {
        QList<WalkRow> rows = kRows;
        // Builds the comparison tuple for a row: one QVariant for each key column, in the key's
        // column order.
        auto tupleOf = [&](const WalkRow& r) {
            QList<QVariant> t;
            for (int c : columns) {
                switch (c) {
                case walk::Code: t.append(QString::fromUtf8(r.code)); break;
                case walk::Dt: t.append(QString::fromLatin1(r.dt)); break;
                case walk::Grp: t.append(r.grp); break;
                case walk::Sub: t.append(r.sub); break;
                // Any column other than the four named ones is taken to be Seq.
                default: t.append(r.seq); break;
                }
            }
            return t;
        };
        // Tuples are compared column by column: the first column that differs decides, and equal
        // tuples compare as not less.
        std::sort(rows.begin(), rows.end(), [&](const WalkRow& a, const WalkRow& b) {
            const QList<QVariant> ta = tupleOf(a), tb = tupleOf(b);
            for (int i = 0; i < ta.size(); ++i) {
                const auto order = QVariant::compare(ta[i], tb[i]);
                if (order != QPartialOrdering::Equivalent)
                    return order == QPartialOrdering::Less;
            }
            return false;
        });
        QList<int> seqs;
        for (const WalkRow& r : rows)
            seqs.append(r.seq);
        return seqs;
    }
};

// For keys 1 to 5, a forward walk from GetFirst and a backward walk from GetLastAlt, once
// reversed, must each equal the order that inKeyOrder computes.
TEST_P(RecordOpTest, NextAndPreviousVisitEveryRowInKeyOrderForTwoToFiveSegments)
{
    const TableDef def = walkTableDef();
    for (short key : {short(1), short(2), short(3), short(4), short(5)}) {
        SCOPED_TRACE(key);
        const QList<int> expected = inKeyOrder(def.keys.at(key));
        QList<int> forward;
        ASSERT_TRUE(op(op::GetFirst, key));
        // The size guard ends the loop one row past the table size, so a walk that repeats rows
        // fails the comparison instead of running forever.
        do
            forward.append(seq());
        while (forward.size() <= kRows.size() && op(op::GetNext, key));
        EXPECT_EQ(forward, expected);

        QList<int> backward;
        ASSERT_TRUE(op(op::GetLastAlt, key));
        do
            backward.append(seq());
        while (backward.size() <= kRows.size() && op(op::GetPreviousAlt, key));
        // The backward walk collects rows from last to first; reversing it lets it be compared
        // with the same expected list.
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, expected);
    }
}

TEST_P(RecordOpTest, OneSegmentNextSkipsRowsSharingTheValue)
{
    QStringList codes;
    ASSERT_TRUE(op(op::GetFirstAlt, 0));
    // On key 0 with the Alt ops, GetNextAlt is expected to step past rows that share a Code, so
    // the nine rows give four distinct codes in order; the cap of 10 stops a walk that never ends.
    do
        codes.append(buffer().text(walk::Code).trimmed());
    while (codes.size() < 10 && op(op::GetNextAlt, 0));
    EXPECT_EQ(codes, (QStringList{"A", "B", "C", "O'Brien"}));
}

TEST_P(RecordOpTest, KeyedReadsCompareEverySegmentWithBoundValues)
{
    struct Case {
        short opCode;
        short key;
        const char* code;
        int seqIn;
        bool found;
        int seqOut;
    };
    // Each case sets Seq and Code, runs one keyed read and states whether a row is found and which
    // Seq it has. From Seq 3 on key 5, Greater gives 4 and Less gives 2. Less from 1 finds nothing
    // because 1 is the smallest Seq, and 99 matches no row. On key 0, C matches seq 8 but
    // lowercase c matches nothing.
    const QList<Case> cases = {
        {op::Equal, 5, "", 3, true, 3},
        {op::Greater, 5, "", 3, true, 4},
        {op::GreaterOrEqual, 5, "", 3, true, 3},
        {op::Less, 5, "", 3, true, 2},
        {op::LessOrEqual, 5, "", 3, true, 3},
        {op::Equal, 5, "", 99, false, 0},
        {op::Less, 5, "", 1, false, 0},
        {op::Equal, 1, "A", 4, true, 4},       // an ARCode-like key shorter than its width
        {op::Equal, 1, "O'Brien", 6, true, 6}, // an apostrophe is found as it is
        {op::Equal, 0, "C", 0, true, 8},
        {op::Equal, 0, "c", 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("op %1 key %2 %3 %4").arg(c.opCode).arg(c.key).arg(c.code).arg(c.seqIn).toStdString());
        buffer().setInt32(walk::Seq, c.seqIn);
        buffer().setText(walk::Code, QString::fromUtf8(c.code));
        // A copy of the buffer taken before the read, used to show that a failed read leaves the
        // buffer unchanged.
        const RecordBuffer before = buffer();
        EXPECT_EQ(op(c.opCode, c.key), c.found);
        // Not finding a row is not an error, so lastError must stay clear in both outcomes.
        EXPECT_FALSE(db().lastError().isSet()) << db().lastError().text.toStdString();
        if (c.found) {
            EXPECT_EQ(seq(), c.seqOut);
            // Code comes back padded to 15 characters whatever length was searched for; for
            // example, A returns as A followed by 14 blanks.
            EXPECT_EQ(buffer().text(walk::Code).size(), 15);
        } else {
            // Nothing found: the buffer keeps its contents and the table's first row is current.
            EXPECT_EQ(buffer().int32(walk::Seq), before.int32(walk::Seq));
            EXPECT_EQ(buffer().text(walk::Code), before.text(walk::Code));
            EXPECT_EQ(db().recordSet(walk::Table).rowCount(), 1);
        }
    }
}

TEST_P(RecordOpTest, ValuesComeBackExactAndPadded)
{
    ASSERT_TRUE(readSeq(op::Equal, 6));
    // The seven characters of O'Brien plus eight blanks fill the 15-wide Code column.
    EXPECT_EQ(buffer().text(walk::Code), QStringLiteral("O'Brien        "));
    // 605 cents is seq 6 times 100 plus 5, as fill wrote it.
    EXPECT_EQ(buffer().money(walk::Amount), Currency::fromCents(605));
    EXPECT_EQ(buffer().real(walk::Rate), 0.0825f);
    // fill never sets Limit or Note, so they read back as a zero amount and ten blanks.
    EXPECT_EQ(buffer().money(walk::Limit), Currency());
    EXPECT_EQ(buffer().text(walk::Note), QString(10, QLatin1Char(' ')));
}

TEST_P(RecordOpTest, UpdateWritesTheBufferAndKeepsApostrophesAsTyped)
{
    ASSERT_TRUE(readSeq(op::Equal, 2));
    buffer().setText(walk::Note, QStringLiteral("O'Neil"));
    buffer().setMoney(walk::Amount, *Currency::parse(u"1234.56"));
    buffer().setMoney(walk::Limit, *Currency::parse(u"100.5"));
    // The update acts on the row that the Equal read made current, and the reread below confirms
    // it.
    ASSERT_TRUE(op(op::Update, 0)) << db().lastError().text.toStdString();
    buffer().clear();
    ASSERT_TRUE(readSeq(op::Equal, 2));
    EXPECT_EQ(buffer().text(walk::Note), QStringLiteral("O'Neil    "));
    EXPECT_EQ(buffer().money(walk::Amount), *Currency::parse(u"1234.56"));
    // 100.5 and 100.50 are the same amount, so the stored value compares equal.
    EXPECT_EQ(buffer().money(walk::Limit), *Currency::parse(u"100.50"));
    EXPECT_EQ(buffer().text(walk::Code).trimmed(), QStringLiteral("A"));
    // A key on the column named LIMIT.
    ASSERT_TRUE(op(op::Equal, 6));
    // Only seq 2 has a Limit of 100.50; every other row kept the zero left by fill, so the lookup
    // can only land on seq 2.
    EXPECT_EQ(seq(), 2);
}

TEST_P(RecordOpTest, UpdateOfARowChangedByAnotherProgramIsRefused)
{
    // The second connection stands for another program, and it must register the Walk table on its
    // own before it can use it.
    auto other = secondConnection();
    ASSERT_TRUE(RegisterTable(*other, walk::Table, walkTableDef(), folder.path()));
    ASSERT_TRUE(readSeq(op::Equal, 2));

    RecordBuffer& theirs = other->buffer(walk::Table);
    theirs.setInt32(walk::Seq, 2);
    ASSERT_TRUE(RecordOp(*other, walk::Table, op::Equal, 5));
    theirs.setMoney(walk::Amount, Currency::fromWhole(5));
    // The other connection changes the Amount of seq 2 to 5, while this connection still holds the
    // 2.05 it read.
    ASSERT_TRUE(RecordOp(*other, walk::Table, op::Update, 0)) << other->lastError().text.toStdString();

    // A column the other program did not touch may still be written...
    buffer().setText(walk::Note, QStringLiteral("mine"));
    ASSERT_TRUE(op(op::Update, 0)) << db().lastError().text.toStdString();
    // ...but not one it changed since this program read the row.
    buffer().setMoney(walk::Amount, Currency::fromWhole(7));
    EXPECT_FALSE(op(op::Update, 0));
    EXPECT_EQ(db().lastError().text,
              QStringLiteral("Row cannot be located for updating. Some values may have been changed since "
                             "it was last read."));

    // The other connection rereads seq 2. Its own Amount of 5 survives and this program's Note is
    // there too, so the refused write changed nothing.
    theirs.clear();
    theirs.setInt32(walk::Seq, 2);
    ASSERT_TRUE(RecordOp(*other, walk::Table, op::Equal, 5));
    EXPECT_EQ(theirs.money(walk::Amount), Currency::fromWhole(5));
    EXPECT_EQ(theirs.text(walk::Note).trimmed(), QStringLiteral("mine"));

    // A row another program deleted cannot be updated either.
    ASSERT_TRUE(RecordOp(*other, walk::Table, op::Delete, 0));
    buffer().setText(walk::Note, QStringLiteral("gone"));
    EXPECT_FALSE(op(op::Update, 0));
    EXPECT_TRUE(db().lastError().text.startsWith(QStringLiteral("Row cannot be located")));
}

TEST_P(RecordOpTest, DeleteRemovesTheCurrentRowOnly)
{
    ASSERT_TRUE(readSeq(op::Equal, 4));
    // Delete acts on the row that the read of seq 4 made current.
    ASSERT_TRUE(op(op::Delete, 0)) << db().lastError().text.toStdString();
    EXPECT_FALSE(readSeq(op::Equal, 4));
    const StatementResult count = db().ExecuteStatement(QStringLiteral("SELECT COUNT(*) FROM Walk"));
    ASSERT_TRUE(count.ok);
    // The nine seeded rows less the deleted one leave eight.
    EXPECT_EQ(count.rows.value(0).toInt(), kRows.size() - 1);
}

TEST_P(RecordOpTest, DuplicateInsertFailsQuietly)
{
    // kRows[2] is seq 3, which SetUp already inserted, so this insert collides with an existing
    // row.
    fill(kRows[2]);
    EXPECT_FALSE(op(op::Insert, 0));
    EXPECT_TRUE(db().lastError().isSet());
    // The failure is reported only through lastError, and no dialog is raised.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(seq(), 3);
}

TEST_P(RecordOpTest, BySqlMakesTheRowsCurrentButLeavesTheBuffer)
{
    // 42 matches no row; it marks the buffer so the test can see that BySQL does not overwrite it.
    buffer().setInt32(walk::Seq, 42);
    EXPECT_TRUE(op(op::BySQL, 0, QStringLiteral("SELECT * FROM Walk WHERE Code = ? ORDER BY Seq"), 0, {"B"}));
    EXPECT_EQ(seq(), 42);
    // FieldValue reads the current record, not the buffer. The first B row by Seq is 5, and rows 5
    // and 9 make up the two rows.
    EXPECT_EQ(FieldValue(db(), walk::Table, walk::Seq).toInt(), 5);
    EXPECT_EQ(db().recordSet(walk::Table).rowCount(), 2);
    // A selection that returns no rows makes BySQL return false.
    EXPECT_FALSE(op(op::BySQL, 0, QStringLiteral("SELECT TOP 1 * FROM Walk WHERE Code = ?"), 0, {"Z"}));
}

TEST_P(RecordOpTest, CallerStatementsAndTheBuiltStatement)
{
    QString statement;
    buffer().setInt32(walk::Seq, 5);
    ASSERT_TRUE(op(op::GreaterOrEqual, 5, {}, 0));
    // A caller's statement with "<" gets DESC; TOP is translated where needed.
    buffer().setInt32(walk::Seq, 0);
    // Seq < 4 with one row would give Seq 1 in ascending order. With DESC it gives the highest Seq
    // below 4, which is 3, and unlike BySQL this keyed op also loads that row into the buffer.
    ASSERT_TRUE(op(op::Less, 5, QStringLiteral("SELECT TOP 1 * FROM Walk WHERE Seq < ? ORDER BY Seq"), 0, {4}));
    EXPECT_EQ(seq(), 3);
    short opCode = op::Equal, key = 5, bypass = 0, spare = 0;
    buffer().setInt32(walk::Seq, 7);
    // This overload hands back in statement the text it built, here for an Equal on key 5 by Seq.
    ASSERT_TRUE(RecordOp(db(), walk::Table, opCode, key, bypass, spare, statement));
    EXPECT_TRUE(statement.contains(QStringLiteral("FROM Walk WHERE Seq=?"))) << statement.toStdString();
}

TEST_P(RecordOpTest, BypassReadsCompareTheCurrentRecordsColumn)
{
    ASSERT_TRUE(readSeq(op::Equal, 3));
    // With bypass 1 the key argument is a column number, and the comparison is made against that
    // column of the current record: Greater than Seq 3 moves to Seq 4.
    EXPECT_TRUE(op(op::Greater, walk::Seq, {}, 1));
    EXPECT_EQ(seq(), 3);   // the buffer is left alone
    // FieldValue shows that the current record moved even though the buffer did not.
    EXPECT_EQ(FieldValue(db(), walk::Table, walk::Seq).toInt(), 4);
    EXPECT_TRUE(op(op::Less, walk::Seq, {}, 1));
    EXPECT_EQ(FieldValue(db(), walk::Table, walk::Seq).toInt(), 3);
    // Equal on Code from the current row, Seq 3, lands on a row whose Code is A.
    EXPECT_TRUE(op(op::Equal, walk::Code, {}, 1));
    EXPECT_EQ(FieldValue(db(), walk::Table, walk::Code).toString().trimmed(), QStringLiteral("A"));
}

TEST_P(RecordOpTest, MarksAndUnknownCodesDoNothing)
{
    ASSERT_TRUE(readSeq(op::Equal, 3));
    // The flag is set by hand so the loop can show that none of these codes clears it.
    db().tableInfo(walk::Table).TransactionMark = true;
    // 99 is not one of the op codes; like the marks, it must succeed without moving either the
    // buffer or the current row.
    for (short code : {op::Open, op::Close, op::BeginTrans, op::EndTrans, short(99)}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(op(code, 5));
        EXPECT_EQ(seq(), 3);
        EXPECT_EQ(FieldValue(db(), walk::Table, walk::Seq).toInt(), 3);
    }
    EXPECT_TRUE(db().tableInfo(walk::Table).TransactionMark);
    // Only AbortTrans resets the mark.
    EXPECT_TRUE(op(op::AbortTrans, 5));
    EXPECT_FALSE(db().tableInfo(walk::Table).TransactionMark);
}

TEST_P(RecordOpTest, BadKeysAndTablesAreErrorsNotCrashes)
{
    // Key 17 is refused as a bad key, with an error set and no crash, both for a keyed read and
    // for a walk.
    EXPECT_FALSE(op(op::Equal, 17));
    EXPECT_TRUE(db().lastError().isSet());
    EXPECT_FALSE(op(op::GetNext, 17));
    EXPECT_TRUE(db().lastError().isSet());
    // Table slot 9 has no registration in this fixture, and the error text says so.
    EXPECT_FALSE(RecordOp(db(), 9, op::GetFirst, 0));
    EXPECT_TRUE(db().lastError().text.contains(QStringLiteral("not registered")));
    // A NUL in a key text reads as blanks: nothing found, nothing broken.
    buffer().setText(walk::Code, QString::fromUtf16(u"A\0B", 3));
    EXPECT_FALSE(op(op::Equal, 0));
    EXPECT_FALSE(db().lastError().isSet()) << db().lastError().text.toStdString();
}

TEST_P(RecordOpTest, TextOutsideTheCodePageIsStoredAndFound)
{
    // The code holds characters outside Latin-1; it must survive the insert and be found again by
    // key 1 with the same text.
    fill({20, "Zoë ☃", "20240105", 1, 1});
    ASSERT_TRUE(op(op::Insert, 0)) << db().lastError().text.toStdString();
    buffer().clear();
    buffer().setText(walk::Code, QStringLiteral("Zoë ☃"));
    buffer().setInt32(walk::Seq, 20);
    ASSERT_TRUE(op(op::Equal, 1));
    EXPECT_EQ(seq(), 20);
}

TEST_P(RecordOpTest, OpenStatementWalksASelection)
{
    // OpenStatement binds A to the placeholder and makes the selection the table's record set. The
    // loop below moves through it and reads each row into the buffer with ReadBuffer, so the five
    // A rows come out by Seq as 1, 2, 3, 4 and 7.
    ASSERT_TRUE(OpenStatement(db(), QStringLiteral("SELECT * FROM Walk WHERE Code = ? ORDER BY Seq"), walk::Table,
                              false, {"A"}));
    QList<int> seqs;
    RecordSet& rows = db().recordSet(walk::Table);
    for (; !rows.eof(); rows.moveNext()) {
        ReadBuffer(db(), walk::Table);
        seqs.append(seq());
    }
    EXPECT_EQ(seqs, (QList<int>{1, 2, 3, 4, 7}));
    // The test expects false when the flag argument is true, and false for a selection with no
    // rows, after which the record set holds one row.
    EXPECT_FALSE(OpenStatement(db(), QStringLiteral("SELECT * FROM Walk"), walk::Table, true));
    EXPECT_FALSE(OpenStatement(db(), QStringLiteral("SELECT * FROM Walk WHERE Seq > 100"), walk::Table, false));
    EXPECT_EQ(db().recordSet(walk::Table).rowCount(), 1);
}

TEST_P(RecordOpTest, TransactionGuardRollsBackUnlessCommitted)
{
    {
        // This guard goes out of scope without a commit, so its insert of seq 30 is rolled back.
        TransactionGuard transaction(db());
        ASSERT_TRUE(transaction.active());
        fill({30, "T", "20240101", 1, 1});
        ASSERT_TRUE(op(op::Insert, 0));
    }
    EXPECT_FALSE(readSeq(op::Equal, 30));
    {
        TransactionGuard transaction(db());
        fill({31, "T", "20240101", 1, 1});
        ASSERT_TRUE(op(op::Insert, 0));
        // Committing before the guard's scope ends keeps seq 31.
        ASSERT_TRUE(transaction.commit());
    }
    EXPECT_TRUE(readSeq(op::Equal, 31));
}

// An import is one transaction with a savepoint for each employee, and a savepoint inside
// that for an account it tries to insert: set, released and rolled back thousands of times
// over. Each rollback undoes its own writes alone, every time, and what the others kept is
// committed with the transaction.
TEST_P(RecordOpTest, SavepointsUndoOnlyTheirOwnWritesEveryTime)
{
    // The seqs expected to survive, kept in step with each commit and rollback below.
    QList<int> kept;
    {
        TransactionGuard transaction(db());
        ASSERT_TRUE(transaction.active());
        for (int employee = 40; employee < 48; ++employee) {
            TransactionGuard savepoint(db());
            // A guard opened while another is active must still report itself active; the message
            // shows the reason if a savepoint cannot be set.
            ASSERT_TRUE(savepoint.active()) << db().lastError().text.toStdString();
            fill({employee, "S", "20240101", 1, 1});
            ASSERT_TRUE(op(op::Insert, 0));
            {
                TransactionGuard attempt(db());
                ASSERT_TRUE(attempt.active()) << db().lastError().text.toStdString();
                fill({employee + 100, "S", "20240101", 1, 1});
                ASSERT_TRUE(op(op::Insert, 0));
                // Attempts for employees divisible by 3 (42 and 45) commit their row, 142 or 145;
                // the others roll back at the closing brace.
                if (employee % 3 == 0) {
                    ASSERT_TRUE(attempt.commit()) << db().lastError().text.toStdString();
                    kept << employee + 100;
                }
            }
            // Even employees keep their savepoint. For odd ones, the rollback also takes back an
            // attempt committed inside it, so 145 leaves the list. The final set is 40, 42, 44, 46
            // and 142.
            if (employee % 2 == 0) {
                ASSERT_TRUE(savepoint.commit()) << db().lastError().text.toStdString();
                kept << employee;
            } else {
                kept.removeAll(employee + 100);
            }
        }
        ASSERT_TRUE(transaction.commit()) << db().lastError().text.toStdString();
    }
    // Each seq in both ranges must be found exactly when it is in kept.
    for (int seqNo : {40, 41, 42, 43, 44, 45, 46, 47, 140, 141, 142, 143, 144, 145, 146, 147})
        EXPECT_EQ(readSeq(op::Equal, seqNo), kept.contains(seqNo)) << seqNo;
}

// A selection may name the columns in any order and case, and hold fields of no column:
// each field is read into its own column, and Update finds its row.
TEST_P(RecordOpTest, ASelectionInAnyColumnOrderReadsEachFieldIntoItsColumn)
{
    // The columns are named in another order and case, plus an Extra field that matches no column.
    ASSERT_TRUE(op(op::BySQL, 0, QStringLiteral("SELECT Grp, seq, 7 AS Extra, CODE, Dt, Sub FROM Walk WHERE Seq = 8")))
        << db().lastError().text.toStdString();
    const RecordSet& rows = db().recordSet(walk::Table);
    // fieldOfColumn gives a column's position in the selection, and columnOfField gives the
    // reverse; -1 means no match, as for Extra and for Amount, which is not selected.
    EXPECT_EQ(rows.fieldOfColumn(walk::Grp), 0);
    EXPECT_EQ(rows.fieldOfColumn(walk::Seq), 1);
    EXPECT_EQ(rows.columnOfField(2), -1);
    EXPECT_EQ(rows.fieldOfColumn(walk::Code), 3);
    EXPECT_EQ(rows.fieldOfColumn(walk::Dt), 4);
    EXPECT_EQ(rows.fieldOfColumn(walk::Sub), 5);
    EXPECT_EQ(rows.fieldOfColumn(walk::Amount), -1);

    buffer().clear();
    // ReadBuffer must place each field by its column, not by its position in the selection.
    ASSERT_TRUE(ReadBuffer(db(), walk::Table));
    EXPECT_EQ(seq(), 8);
    EXPECT_EQ(buffer().text(walk::Code).trimmed(), QStringLiteral("C"));
    EXPECT_EQ(buffer().text(walk::Dt), QStringLiteral("20231231"));
    EXPECT_EQ(buffer().int16(walk::Grp), 3);
    EXPECT_EQ(buffer().int32(walk::Sub), 9);
    buffer().setInt32(walk::Sub, 10);
    // Update on key 5 must still find seq 8, although the selection lacks Amount, Rate, Limit and
    // Note.
    ASSERT_TRUE(op(op::Update, 5)) << db().lastError().text.toStdString();
    buffer().clear();
    ASSERT_TRUE(readSeq(op::Equal, 8));
    EXPECT_EQ(buffer().int32(walk::Sub), 10);
    EXPECT_EQ(buffer().text(walk::Code).trimmed(), QStringLiteral("C"));
}

TEST_P(RecordOpTest, OpenTableCreatesAMissingTable)
{
    // Dropping Walk directly leaves the table registered but absent.
    ASSERT_TRUE(db().ExecuteStatement(QStringLiteral("DROP TABLE Walk")).ok);
    EXPECT_TRUE(OpenTable(db(), walk::Table)) << db().lastError().text.toStdString();
    EXPECT_TRUE(db().tableInfo(walk::Table).IsOpen);
    // The name is given in capitals, and TableExists is expected to find the table under that
    // spelling.
    EXPECT_TRUE(TableExists(db(), QStringLiteral("WALK")));
    // Creating the missing table raises no dialog.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// SQLite kept 250.555 where PostgreSQL and SQL Server keep 250.56 in a DECIMAL(18,2)
// column, so the same run left different rows on different databases.
TEST_P(RecordOpTest, AmountsAreStoredToTheirColumnsDecimalsOnEveryProvider)
{
    const struct {
        const char* written;
        const char* stored;
    } cases[] = {
        {"250.555", "250.56"}, {"-5.675", "-5.68"}, {"0.0049", "0.00"}, {"-0.005", "-0.01"}, {"12.3400", "12.34"},
    };
    // Seqs from 101 up keep these rows apart from the nine seeded ones.
    int seqNo = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const Currency written = *Currency::parse(QString::fromLatin1(c.written));
        const Currency stored = *Currency::parse(QString::fromLatin1(c.stored));
        fill({++seqNo, "R", "20240101", 1, 1});
        buffer().setMoney(walk::Amount, written);
        ASSERT_TRUE(op(op::Insert, 0)) << db().lastError().text.toStdString();
        // The insert already leaves the rounded value in the buffer, so buffer and row agree; for
        // example, 250.555 becomes 250.56 and -0.005 becomes -0.01.
        EXPECT_EQ(buffer().money(walk::Amount), stored);
        buffer().clear();
        ASSERT_TRUE(readSeq(op::Equal, seqNo));
        EXPECT_EQ(buffer().money(walk::Amount), stored);

        // An update rounds the same way, and the row stays found for the next update.
        buffer().setMoney(walk::Limit, written);
        ASSERT_TRUE(op(op::Update, 0)) << db().lastError().text.toStdString();
        // This second update works only if the row is still found with the rounded Limit. Its new
        // value, 250.555 plus 250.56, is 501.115 and is stored as 501.12.
        buffer().setMoney(walk::Limit, written + stored);
        ASSERT_TRUE(op(op::Update, 0)) << db().lastError().text.toStdString();
        buffer().clear();
        ASSERT_TRUE(readSeq(op::Equal, seqNo));
        EXPECT_EQ(buffer().money(walk::Limit), (written + stored).roundedTo(2));
    }
}

// A bad amount in the store (beyond what the currency holds) read as -922337203685477.58 and
// went into the calculations; an amount that cannot be held was written as another number.
TEST_P(RecordOpTest, AnAmountThatCannotBeHeldIsAnErrorNotAnotherNumber)
{
    // The value is written straight into the store, so the read meets an amount larger than
    // Currency can hold.
    ASSERT_TRUE(db().ExecuteStatement(QStringLiteral("UPDATE Walk SET Amount = 5000000000000000 WHERE Seq = 3")).ok);
    EXPECT_FALSE(readSeq(op::Equal, 3));
    // The error names the Amount column.
    EXPECT_TRUE(db().lastError().text.contains(QStringLiteral("Amount"))) << db().lastError().text.toStdString();

    ASSERT_TRUE(readSeq(op::Equal, 4));
    // The sum of two halves gives an amount the column cannot hold, so the update must fail.
    buffer().setMoney(walk::Amount, Currency::fromWhole(500'000'000'000'000) + Currency::fromWhole(500'000'000'000'000));
    EXPECT_FALSE(op(op::Update, 0));
    EXPECT_TRUE(db().lastError().isSet());
    fill({200, "X", "20240101", 1, 1});
    // A NaN double gives an amount that cannot be stored, so the insert fails and seq 200 is never
    // written.
    buffer().setMoney(walk::Amount, Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(op(op::Insert, 0));
    EXPECT_TRUE(db().lastError().isSet());
    buffer().clear();
    EXPECT_FALSE(readSeq(op::Equal, 200));
    ASSERT_TRUE(readSeq(op::Equal, 4));
    // Seq 4's Amount is still 405 cents, so the refused update changed nothing.
    EXPECT_EQ(buffer().money(walk::Amount), Currency::fromCents(405));
}

// providerLabel names each instance after its provider.
INSTANTIATE_TEST_SUITE_P(Providers, RecordOpTest, ::testing::Values(Provider::Sqlite, Provider::Postgres),
                         providerLabel);

} // namespace
} // namespace zol::test
