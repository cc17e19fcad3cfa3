/*
 * Defines tables 5 and 6 for the database layer. Each definition holds the create-statement column
 * text, its index statements, the key segments of each index number and the identity columns. Each
 * definition is built on its first request into a function-local static and returned by reference
 * afterwards.
 */
#include "tables/additional_info_tables.h"

#include "tables/table_text.h"

namespace zol {

namespace {

TableDef makeNameAdditionalInfoTableDef()
{
    TableDef def = namedTable(table::NameAdditionalInfo, "NameAdditionalInfo",
                              "NameAdditionalInfo", "NAME_AI", "NAME_AI");
    describeTable(def, {
        {"ARCode CHAR (15), "},
        {"DefinitionID SMALLINT, "},
        {"Info CHAR (100)"},
    }, {
        index("Create Index idx_0 On ", "(ARCode);"),
        index("Create UNIQUE Index idx_1 On ", "(ARCode,DefinitionID);"),
        index("Create Index idx_2 On ", "(DefinitionID);"),
    });
    using namespace name_additional_info_column;
    // Key numbers follow the idx_N indexes; the segments are column numbers from the column enum.
    def.keys = {
        {0, {ARCode}},
        {1, {ARCode, DefinitionID}},
        {2, {DefinitionID}},
    };
    // Row identity: the first unique index, idx_1 (ARCode, DefinitionID).
    def.identityColumns = {ARCode, DefinitionID};
    return def;
}

TableDef makeAIDefsTableDef()
{
    TableDef def = namedTable(table::AIDefs, "AIDefs", "AIDEF", "AIDEF", "AIDEF");
    // DefinitionID is the clustered unique index, and Description is unique as well, so two
    // definitions cannot share a description.
    describeTable(def, {
        {"DefinitionID SMALLINT NOT NULL,  "},
        {"Description CHAR (20)  NOT NULL DEFAULT  ' ', "},
        {"Spare CHAR (10) DEFAULT  ' ' "},
    }, {
        index("Create UNIQUE CLUSTERED Index idx_0 On ", "(DefinitionID);"),
        index("Create UNIQUE Index idx_1 On ", "(Description);"),
    });
    using namespace ai_defs_column;
    def.keys = {
        {0, {DefinitionID}},
        {1, {Description}},
    };
    // Row identity: the first unique index, idx_0 (DefinitionID).
    def.identityColumns = {DefinitionID};
    return def;
}

} // namespace

const TableDef& nameAdditionalInfoTableDef()
{
    // Built once on first use; the static's initialisation is thread-safe, and the reference stays
    // valid for the rest of the program.
    static const TableDef def = makeNameAdditionalInfoTableDef();
    return def;
}

const TableDef& aiDefsTableDef()
{
    static const TableDef def = makeAIDefsTableDef();
    return def;
}

} // namespace zol
