/*
 * Builds the definition of a nine-column test table numbered 5, with seven keys, an identity
 * column and three indexes, and registers it in the store database before each test of
 * WalkTableTest. walkTableDef lists the columns in the same order as the walk enum, so the key
 * lists name columns by those enum positions. createSql and indexSql each take the table's SQL
 * name and return the statements that create the table and its indexes. SetUp runs the base store
 * setup first and registers the table only if that setup did not fail fatally.
 */
#pragma once

#include "db/table_def.h"
#include "db/table_registry.h"
#include "db_fixture.h"

namespace zol::test {

// A small table for the record operation tests: keys of one to five segments over rows that
// share leading columns, a money column, a float, and a column named LIMIT.
namespace walk {
// Each value is a position in def.columns, from Seq = 0 to Limit = 8, so reordering either the
// enum or the column list silently changes every key below.
enum : int { Seq, Code, Dt, Grp, Sub, Amount, Rate, Note, Limit };
inline constexpr short Table = 5;
} // namespace walk

inline TableDef walkTableDef()
{
    TableDef def;
    def.number = walk::Table;
    def.logicalName = QStringLiteral("WALK");
    def.sqlName = QStringLiteral("Walk");
    def.title = QStringLiteral("Walk");
    // The trailing 2 on Amount and LIMIT agrees with their DECIMAL(18,2) in createSql; the third
    // value is the character width, used only by the Char columns (15, 8, 10).
    def.columns = {{QStringLiteral("Seq"), ColumnType::Integer, 0},
                   {QStringLiteral("Code"), ColumnType::Char, 15},
                   {QStringLiteral("Dt"), ColumnType::Char, 8},
                   {QStringLiteral("Grp"), ColumnType::SmallInt, 0},
                   {QStringLiteral("Sub"), ColumnType::Integer, 0},
                   {QStringLiteral("Amount"), ColumnType::Decimal, 0, 2},
                   {QStringLiteral("Rate"), ColumnType::Real, 0},
                   {QStringLiteral("Note"), ColumnType::Char, 10},
                   {QStringLiteral("LIMIT"), ColumnType::Decimal, 0, 2}};
    using namespace walk;
    // Keys 1 to 4 each add one leading column in front of Seq, building up to the five-segment
    // key; key 0 is Code alone, key 5 is the identity Seq alone, and key 6 is the LIMIT column.
    def.keys = {{0, {Code}},
                {1, {Code, Seq}},
                {2, {Code, Dt, Seq}},
                {3, {Code, Dt, Grp, Seq}},
                {4, {Code, Dt, Grp, Sub, Seq}},
                {5, {Seq}},
                {6, {Limit}}};
    def.identityColumns = {Seq};
    def.indexes = {{QStringLiteral("Create UNIQUE Index idx_0 On "), QStringLiteral("(Seq);")},
                   {QStringLiteral("Create Index idx_1 On "), QStringLiteral("(Code,Seq);")},
                   {QStringLiteral("Create  CLUSTERED Index idx_2 On "), QStringLiteral("(Code,Dt,Grp,Sub,Seq);")}};
    // The name is spliced in unquoted, and the column LIMIT is written as a bare name in the
    // statement.
    def.createSql = [](const QString& name) {
        return QStringLiteral("Create Table ") + name
            + QStringLiteral(" (Seq INTEGER NOT NULL, Code CHAR (15) NOT NULL, Dt CHAR(8), Grp SMALLINT, "
                             "Sub INTEGER, Amount DECIMAL (18,2), Rate REAL, Note CHAR (10) DEFAULT  ' ', "
                             "LIMIT DECIMAL(18,2));");
    };
    // The lambda captures a copy of def at this point, so it sees the three indexes already set.
    // Each index gives prefix + name + space + column list, joined with nothing between them: for
    // name Walk the first is "Create UNIQUE Index idx_0 On Walk (Seq);".
    def.indexSql = [def](const QString& name) {
        QString text;
        for (const IndexDef& index : def.indexes)
            text += index.prefix + name + QLatin1Char(' ') + index.columnList;
        return text;
    };
    return def;
}

// A store database with the walk table registered in it.
class WalkTableTest : public StoreDatabaseTest {
protected:
    void SetUp() override
    {
        StoreDatabaseTest::SetUp();
        // An ASSERT failure in the base SetUp only returns from that function, so without this
        // check the table would be registered on a fixture that was never fully built.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(RegisterTable(db(), walk::Table, walkTableDef(), folder.path()))
            << db().lastError().text.toStdString();
    }
};

} // namespace zol::test
