/*
 * Checks the table catalog that the suite's programs share against fixed expected values, one test
 * per aspect of a table definition. Each test walks a local array of cases and looks up the
 * definition for each table number through def(). It checks the CREATE and index SQL text, the
 * registry names, the column counts, the name, type, width and scale of each column, the key
 * segments and the row identity. The helpers turn column index lists and comma-separated
 * expectations into QStringLists, so one EXPECT_EQ compares a whole key or identity at once.
 */
#include "tables/additional_info_tables.h"
#include "tables/common_table.h"
#include "tables/consolidated_history_table.h"
#include "tables/names_table.h"
#include "tables/sales_head_table.h"
#include "tables/sales_item_table.h"
#include "tables/table_catalog.h"
#include "tables/tender_types_table.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace zol;

namespace {

// Looks up a table definition and always returns a usable reference, so one unknown number fails
// only its own expectation and does not crash the rest of the loop.
const TableDef& def(short number)
{
    // A null result is recorded as a non-fatal failure tagged with the number. The lookup then
    // falls back to the empty definition below.
    const TableDef* found = tableDefinition(number);
    EXPECT_NE(found, nullptr) << number;
    // Function-local static, so the returned reference stays valid after the call. It is a
    // default-constructed TableDef shared by every failed lookup.
    static const TableDef none;
    return found ? *found : none;
}

// Maps column indexes, such as a key's segments or the identity columns, to their names in the
// table's column order. This lets a whole multi-column key be compared as one list.
QStringList columnNames(const TableDef& table, const QList<int>& columns)
{
    QStringList names;
    // QList::value returns a default-constructed ColumnDef for an index out of range. A bad index
    // therefore shows up as a mismatched name in the compared list, not as a crash.
    for (int column : columns)
        names << table.columns.value(column).name;
    return names;
}

// Turns an expectation such as "SaleID,LineNum" into {"SaleID", "LineNum"}. This is the same shape
// that columnNames() produces.
QStringList split(const char* names)
{
    // SkipEmptyParts drops the empty piece that a doubled or trailing comma would give. An empty
    // string becomes an empty list.
    return QString::fromLatin1(names).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace

// The statements the suite's programs send to SQL Server, blank for blank: the shared
// database is created by whichever program starts first, so they must not drift.
TEST(TableDefinitions, CreateAndIndexStatementsAreTheSharedSchemaLetterForLetter)
{
    // One row per table: the table number, the name handed to createSql/indexSql, and the exact
    // expected texts. The index text is every statement joined with no separator, each ending in
    // ';'.
    struct Case {
        short number;
        const char* sqlName;
        const char* create;
        const char* indexes;
    } cases[] = {
    {table::Names, "Names",
        "Create Table Names (NameID INTEGER NOT NULL, ARCode CHAR (15) NOT NULL , BUSINES"
        "S CHAR (40) DEFAULT ' ', LASTNAME CHAR (15) DEFAULT ' ', ZIP CHAR (10) DEFAULT  "
        "' ', MAIL CHAR (2) DEFAULT  ' ', FIRSTNAME CHAR (15) DEFAULT  ' ', ADDRESS CHAR "
        "(40) DEFAULT  ' ', CITY CHAR (20) DEFAULT  ' ', STATE CHAR (3) DEFAULT  ' ', PHO"
        "NE CHAR (14) DEFAULT  ' ', FAX CHAR (14) DEFAULT  ' ', DISCOUNT SMALLINT, TOTALS"
        "ALES DECIMAL (18,2), LASTDATE CHAR (8) DEFAULT  ' ', BALANCE DECIMAL (18,2), TAX"
        "CODE CHAR (1) DEFAULT  ' ', LIMIT DECIMAL(18,2), NOTES CHAR (1) DEFAULT  ' ',PRE"
        "VSTDATE CHAR (8) DEFAULT  ' ', STMNTDATE CHAR (8) DEFAULT  ' ', MINPAYMENT CHAR "
        "(6) DEFAULT  ' ', PriceLevelExpDate CHAR (8) DEFAULT  ' ', PRICELEVEL CHAR (1) D"
        "EFAULT  ' ', MODIFIED CHAR (1) DEFAULT  ' ', STORENUM SMALLINT, BalLastStmnt DEC"
        "IMAL(18,2), Country CHAR (12) DEFAULT  ' ', DELETEFLAG CHAR (1) DEFAULT  ' ', PA"
        "YMENTTERM SMALLINT, RECURAMOUNT DECIMAL(18,2), RECURAMOUNTDESC CHAR (12) DEFAULT"
        "  ' ', NEXTINVDATE CHAR (8) DEFAULT  ' ', POLL CHAR (1) DEFAULT  ' ', FreqBuyer "
        "CHAR (1) DEFAULT  ' ', ConsolidatedBalance DECIMAL(18,2), BalanceFwd DECIMAL(18,"
        "2), ADDRESS2 CHAR (30) DEFAULT  ' ', EMAIL CHAR (40) DEFAULT  ' ', TITLE CHAR (5"
        ") DEFAULT  ' ', COSTPLUS SMALLINT, FLAGS CHAR (6) DEFAULT  ' ', PHONEEXTN CHAR ("
        "6) DEFAULT  ' ', ADDEDDATE CHAR (8) DEFAULT  ' ', CELLPHONE CHAR (14) DEFAULT  '"
        " ', TAXID CHAR (20) DEFAULT  ' ', LayawayBalance DECIMAL(18,2), MEMBERSHIP CHAR "
        "(1) DEFAULT  ' ', MEMBTYPE CHAR (1) DEFAULT  ' ', MSTARTDATE CHAR (8) DEFAULT  '"
        " ', MEXPIRYDATE CHAR (8) DEFAULT  ' ', PHONEINDEX CHAR (12) DEFAULT  ' ', );",
        "Create UNIQUE Index idx_0 On Names (NameID);Create UNIQUE  CLUSTERED Index idx_1"
        " On Names (ARCode);Create Index idx_2 On Names (LASTNAME,FIRSTNAME,ARCode);Creat"
        "e  Index idx_3 On Names (Zip,LASTNAME,FIRSTNAME);Create  Index idx_4 On Names (M"
        "ail,ARCODE);Create Index idx_5 On Names (Business,ARCODE);Create Index idx_6 On "
        "Names (City,LASTNAME,FIRSTNAME);Create Index idx_7 On Names (FIRSTNAME,LASTNAME,"
        "ARCode);Create Index idx_8 On Names (NextInvDate,ARCode);Create Index idx_9 On N"
        "ames (PhoneIndex,ARCode);"},
    {table::SalesHead, "SALESHEAD3",
        "Create Table SALESHEAD3 (SALEID INTEGER , SaleDate CHAR(8) NOT NULL,time smallin"
        "t NOT NULL,Scode CHAR(8) NOT NULL, Invoice CHAR(7) , Store SMALLINT NOT NULL, St"
        "ation SMALLINT NOT NULL, ARCode CHAR(15) NOT NULL, TotalSale DECIMAL(18,2) NOT N"
        "ULL,Discount DECIMAL (18,2) NOT NULL,Poll CHAR(1) NOT NULL,Status CHAR(1) NOT NU"
        "LL,SubTotal DECIMAL (18,2) NOT NULL,Taxes SMALLINT NOT NULL,Tenders SMALLINT NOT"
        " NULL,TaxRate1 REAL NOT NULL,TaxAmount1 DECIMAL (18,2) NOT NULL,TaxTax1 DECIMAL "
        "(18,2) NOT NULL,TaxRate2 REAL  NOT NULL,TaxAmount2 DECIMAL (18,2) NOT NULL,TaxTa"
        "x2 DECIMAL (18,2) NOT NULL,TaxRate3 REAL NOT NULL,Taxamount3 DECIMAL (18,2) NOT "
        "NULL,TaxTax3 DECIMAL (18,2) NOT NULL,TaxRate4 REAL NOT NULL,TaxAmount4 DECIMAL ("
        "18,2) NOT NULL,TaxTax4 DECIMAL (18,2) NOT NULL,Taxrate5 REAL  NOT NULL,TaxAmount"
        "5 DECIMAL (18,2) NOT NULL,TaxTax5 DECIMAL (18,2) NOT NULL,TendType1 SMALLINT NOT"
        " NULL,TendAmount1 DECIMAL (18,2) NOT NULL,TendRef1 CHAR(25) NOT NULL,TendAuth1 C"
        "HAR(15) NOT NULL,TendType2 SMALLINT NOT NULL,TendAmount2 DECIMAL (18,2) NOT NULL"
        ",TendRef2 CHAR(25) NOT NULL,TendAuth2 CHAR(15) NOT NULL,TendType3 SMALLINT NOT N"
        "ULL,TendAmount3 DECIMAL (18,2) NOT NULL,TendRef3 CHAR(25) NOT NULL,TendAuth3 CHA"
        "R(15) NOT NULL,TendType4 SMALLINT NOT NULL,TendAmount4 DECIMAL (18,2) NOT NULL,T"
        "endRef4 CHAR(25) NOT NULL,TendAuth4 CHAR(15) NOT NULL,TendType5 SMALLINT NOT NUL"
        "L,TendAmount5 DECIMAL(18,2)  NOT NULL,TendRef5 CHAR(25) NOT NULL,TendAuth5 CHAR("
        "15) NOT NULL,Taxed CHAR(1) NOT NULL,Spare DECIMAL (18,2) NOT NULL,Reference CHAR"
        "(15) NOT NULL,Description CHAR(15) NOT NULL,Spare2 CHAR(10) NOT NULL,HubUID INTE"
        "GER,TaxCode1 CHAR(1) NOT NULL,TaxCode2 CHAR(1) NOT NULL,TaxCode3 CHAR(1) NOT NUL"
        "L,TaxCode4 CHAR(1) NOT NULL,TaxCode5 CHAR(1) NOT NULL);",
        "Create UNIQUE Index idx_0 On SALESHEAD3 (SALEID);Create UNIQUE index idx_1 On SA"
        "LESHEAD3 (SaleDATE, SALEID);Create UNIQUE Index idx_2 On SALESHEAD3 (ARCODE, SAL"
        "EID);Create UNIQUE Index idx_3 On SALESHEAD3 (POLL, SALEID);Create UNIQUE Index "
        "idx_4 On SALESHEAD3 (INVOICE);Create UNIQUE Index idx_5 On SALESHEAD3 (ARCODE,IN"
        "VOICE);"},
    {table::SalesHubHead, "SALESHUBHEAD",
        "Create Table SALESHUBHEAD (SALEID INTEGER , SaleDate CHAR(8) NOT NULL,time small"
        "int NOT NULL,Scode CHAR(8) NOT NULL, Invoice CHAR(7) , Store SMALLINT NOT NULL, "
        "Station SMALLINT NOT NULL, ARCode CHAR(15) NOT NULL, TotalSale DECIMAL(18,2) NOT"
        " NULL,Discount DECIMAL (18,2) NOT NULL,Poll CHAR(1) NOT NULL,Status CHAR(1) NOT "
        "NULL,SubTotal DECIMAL (18,2) NOT NULL,Taxes SMALLINT NOT NULL,Tenders SMALLINT N"
        "OT NULL,TaxRate1 REAL NOT NULL,TaxAmount1 DECIMAL (18,2) NOT NULL,TaxTax1 DECIMA"
        "L (18,2) NOT NULL,TaxRate2 REAL  NOT NULL,TaxAmount2 DECIMAL (18,2) NOT NULL,Tax"
        "Tax2 DECIMAL (18,2) NOT NULL,TaxRate3 REAL NOT NULL,Taxamount3 DECIMAL (18,2) NO"
        "T NULL,TaxTax3 DECIMAL (18,2) NOT NULL,TaxRate4 REAL NOT NULL,TaxAmount4 DECIMAL"
        " (18,2) NOT NULL,TaxTax4 DECIMAL (18,2) NOT NULL,Taxrate5 REAL  NOT NULL,TaxAmou"
        "nt5 DECIMAL (18,2) NOT NULL,TaxTax5 DECIMAL (18,2) NOT NULL,TendType1 SMALLINT N"
        "OT NULL,TendAmount1 DECIMAL (18,2) NOT NULL,TendRef1 CHAR(25) NOT NULL,TendAuth1"
        " CHAR(15) NOT NULL,TendType2 SMALLINT NOT NULL,TendAmount2 DECIMAL (18,2) NOT NU"
        "LL,TendRef2 CHAR(25) NOT NULL,TendAuth2 CHAR(15) NOT NULL,TendType3 SMALLINT NOT"
        " NULL,TendAmount3 DECIMAL (18,2) NOT NULL,TendRef3 CHAR(25) NOT NULL,TendAuth3 C"
        "HAR(15) NOT NULL,TendType4 SMALLINT NOT NULL,TendAmount4 DECIMAL (18,2) NOT NULL"
        ",TendRef4 CHAR(25) NOT NULL,TendAuth4 CHAR(15) NOT NULL,TendType5 SMALLINT NOT N"
        "ULL,TendAmount5 DECIMAL(18,2)  NOT NULL,TendRef5 CHAR(25) NOT NULL,TendAuth5 CHA"
        "R(15) NOT NULL,Taxed CHAR(1) NOT NULL,Spare DECIMAL (18,2) NOT NULL,Reference CH"
        "AR(15) NOT NULL,Description CHAR(15) NOT NULL,Spare2 CHAR(10) NOT NULL,HubUID IN"
        "TEGER,TaxCode1 CHAR(1) NOT NULL,TaxCode2 CHAR(1) NOT NULL,TaxCode3 CHAR(1) NOT N"
        "ULL,TaxCode4 CHAR(1) NOT NULL,TaxCode5 CHAR(1) NOT NULL);",
        "Create UNIQUE  Index idx_0 On SALESHUBHEAD (STORE, SALEID);Create UNIQUE index i"
        "dx_1 On SALESHUBHEAD (SaleDATE, STORE, SALEID);Create UNIQUE Index idx_2 On SALE"
        "SHUBHEAD (ARCODE, STORE, SALEID);Create UNIQUE Index idx_3 On SALESHUBHEAD (STOR"
        "E, INVOICE);Create UNIQUE Index idx_4 On SALESHUBHEAD (ARCODE, SaleDate, STORE, "
        "SALEID);Create UNIQUE Index idx_5 On SALESHUBHEAD (HUBUID);"},
    {table::TenderTypes, "TenderTypes",
        "Create Table TenderTypes (TenderID     BIGINT, Description   CHAR( 20), TenderTy"
        "pe    SMALLINT, EDC          CHAR( 1), Drawer        CHAR( 1), PrintReceipt  CHA"
        "R( 1), ExchangeRate  REAL);",
        "Create UNIQUE  CLUSTERED  Index idx_0 On TenderTypes (TenderID);"},
    {table::SalesItem, "SALESITEM3",
        "Create Table SALESITEM3 (SaleID INTEGER NOT NULL,StoreNum SMALLINT, Invoice CHAR"
        " (7) NOT NULL, LineNum NUMERIC NOT NULL, SCode CHAR (8) NOT NULL,InvUID INTEGER "
        "NOT NULL,Dept CHAR (11) DEFAULT  ' ', Vendor CHAR (15) DEFAULT  ' ', Ordered REA"
        "L NOT NULL, Shipped REAL NOT NULL, Cost DECIMAL(18,3) NOT NULL, ListPrice DECIMA"
        "L (18,3) NOT NULL, ItemPrice DECIMAL (18,3)NOT NULL, LineTotal DECIMAL (18,3)NOT"
        " NULL, Taxed CHAR (1) DEFAULT  ' ', DiscountPC REAL NOT NULL, DiscountAmt DECIMA"
        "L (18,3)NOT NULL, DiscountType INTEGER, Description CHAR (30) DEFAULT  ' ', Kit "
        "CHAR (1) DEFAULT  ' ', KitPrice DECIMAL(18,3)  NOT NULL, ListCost DECIMAL (18,3)"
        "NOT NULL, TaxRate REAL NOT NULL, Linetax DECIMAL (18,3) NOT NULL, Poll CHAR (1) "
        "DEFAULT  ' ', Status CHAR (1) DEFAULT  ' ', SaleDate CHAR (8) DEFAULT  ' ', Spar"
        "e1 DECIMAL (18,3)NOT NULL, Exception CHAR (2) DEFAULT  ' ', Reference CHAR (20) "
        "DEFAULT  ' ', SL CHAR (8) NOT NULL,Spare2 CHAR (12) DEFAULT  ' ', HubUID INTEGER"
        " NOT NULL );",
        "Create UNIQUE  CLUSTERED Index idx_0 On SALESITEM3 (saleid, LineNum);Create UNIQ"
        "UE Index idx_1 On SALESITEM3 (InvUID, saleid, LineNum);Create UNIQUE Index idx_2"
        " On SALESITEM3 (Poll, saleid, LineNum);Create UNIQUE Index idx_3 On SALESITEM3 ("
        "Vendor, saleid, LineNum);Create UNIQUE Index idx_4 On SALESITEM3 (Dept, saleid, "
        "LineNum);Create UNIQUE Index idx_5 On SALESITEM3 (SCode, saleid, LineNum);"},
    {table::NameAdditionalInfo, "NameAdditionalInfo",
        "Create Table NameAdditionalInfo (ARCode CHAR (15), DefinitionID SMALLINT, Info C"
        "HAR (100));",
        "Create Index idx_0 On NameAdditionalInfo (ARCode);Create UNIQUE Index idx_1 On N"
        "ameAdditionalInfo (ARCode,DefinitionID);Create Index idx_2 On NameAdditionalInfo"
        " (DefinitionID);"},
    {table::AIDefs, "AIDEF",
        "Create Table AIDEF (DefinitionID SMALLINT NOT NULL,  Description CHAR (20)  NOT "
        "NULL DEFAULT  ' ', Spare CHAR (10) DEFAULT  ' ' );",
        "Create UNIQUE CLUSTERED Index idx_0 On AIDEF (DefinitionID);Create UNIQUE Index "
        "idx_1 On AIDEF (Description);"},
    {table::ConsolidatedSales, "ConsolidatedSales",
        "Create Table ConsolidatedSales (Store SMALLINT, Invoice CHAR (7), InvDate CHAR ("
        "8), Amount decimal (15,4),PaymentDesc CHAR (15), ARCode CHAR (15), Poll CHAR (1)"
        ",Spare CHAR (10));",
        "Create Index idx_0 On ConsolidatedSales (ARCode,invDate,Store,Invoice);Create In"
        "dex idx_1 On ConsolidatedSales (ARCode,Store,Invoice);Create Index idx_2 On Cons"
        "olidatedSales (Store,Invoice);Create Index idx_3 On ConsolidatedSales (Poll);"},
    {table::SaleHubItem, "SALEHUBITEM",
        "Create Table SALEHUBITEM (SaleID INTEGER NOT NULL,StoreNum SMALLINT, Invoice CHA"
        "R (7) NOT NULL, LineNum NUMERIC NOT NULL, SCode CHAR (8) NOT NULL,InvUID INTEGER"
        " NOT NULL,Dept CHAR (11) DEFAULT  ' ', Vendor CHAR (15) DEFAULT  ' ', Ordered RE"
        "AL NOT NULL, Shipped REAL NOT NULL, Cost DECIMAL(18,3) NOT NULL, ListPrice DECIM"
        "AL (18,3) NOT NULL, ItemPrice DECIMAL (18,3)NOT NULL, LineTotal DECIMAL (18,3)NO"
        "T NULL, Taxed CHAR (1) DEFAULT  ' ', DiscountPC REAL NOT NULL, DiscountAmt DECIM"
        "AL (18,3)NOT NULL, DiscountType INTEGER, Description CHAR (30) DEFAULT  ' ', Kit"
        " CHAR (1) DEFAULT  ' ', KitPrice DECIMAL(18,3)  NOT NULL, ListCost DECIMAL (18,3"
        ")NOT NULL, TaxRate REAL NOT NULL, Linetax DECIMAL (18,3) NOT NULL, Poll CHAR (1)"
        " DEFAULT  ' ', Status CHAR (1) DEFAULT  ' ', SaleDate CHAR (8) DEFAULT  ' ', Spa"
        "re1 DECIMAL (18,3)NOT NULL, Exception CHAR (2) DEFAULT  ' ', Reference CHAR (20)"
        " DEFAULT  ' ', SL CHAR (8) NOT NULL,Spare2 CHAR (12) DEFAULT  ' ', HubUID INTEGE"
        "R NOT NULL );",
        "Create UNIQUE  CLUSTERED Index idx_0 On SALEHUBITEM (StoreNum, saleid, LineNum);"
        "Create UNIQUE Index idx_1 On SALEHUBITEM (InvUID,StoreNum, saleid, LineNum);Crea"
        "te UNIQUE Index idx_2 On SALEHUBITEM (Vendor,StoreNum, saleid, LineNum);Create U"
        "NIQUE Index idx_3 On SALEHUBITEM (Dept,StoreNum, saleid, LineNum);Create UNIQUE "
        "Index idx_4 On SALEHUBITEM (HubUID, LineNum);"},
    {table::Common, "COMMON",
        "Create Table COMMON (ProgramVersion CHAR (10), DupID CHAR (1), Cname CHAR (40), "
        "WebAddress CHAR (40), Ccity CHAR (25), Cstate CHAR (3), Czip CHAR (10), CPhone C"
        "HAR (14), Cfax CHAR (14), MandatoryName CHAR (1), RequestedTicket INTEGER, MaxSt"
        "ations SMALLINT, USEurope CHAR (1), Cups CHAR (11), ShippingSL1 CHAR (9), Shippi"
        "ngSL2 CHAR (9), ShippingSL3 CHAR (9), ExchangeRate REAL, Back_Up CHAR (1), PackM"
        "ode CHAR (3), Security CHAR (1), PONumber INTEGER, StoreNumber SMALLINT, Account"
        "ing CHAR (2), AutoPhoneFormat CHAR (1), AutoProperNames CHAR (1), OrderOfLookup "
        "CHAR (1), DefaultARCode CHAR (1), D2 CHAR (9), MultiStore CHAR (1), D5 CHAR (2),"
        " TaxRate1 REAL, TaxRate2 REAL, TaxRate3 REAL, TaxRate4 REAL, TaxRate5 REAL, Brea"
        "kPoint DECIMAL, TaxRateAbove REAL, TaxRate2nd REAL, TaxCity CHAR (1), TaxRound C"
        "HAR (1), TaxLineTot CHAR (1), NoTaxOnFirst decimal, TaxAdjust DECIMAL, PrTagTax "
        "CHAR (1), CreditService CHAR (1), CreditUserID CHAR (20), CreditPwd CHAR (20), A"
        "ccessAcount CHAR (1), AccessInventory CHAR (1), AccessConfig CHAR (1), AccessOrd"
        "er CHAR (1), AccessVoid CHAR (1), AccessReports CHAR (1), AccessMargin CHAR (1),"
        " AccessCost CHAR (1), AccessQty CHAR (1), CRLimmitActive CHAR (1), SlipPrint CHA"
        "R (6), UpperCaseItemID CHAR (1), UpperCaseSL CHAR (1), POExportType CHAR (1), Na"
        "mePreFill CHAR (1), CheckStatCode CHAR (2), CheckCompany CHAR (3), FullBack CHAR"
        " (1), StaFullBack SMALLINT, FullBackTime SMALLINT, TaxSearch2nd CHAR (1), TaxLab"
        "el2nd CHAR (3), MerchantID CHAR (14), PartnerID CHAR (14), ReprintMessage CHAR ("
        "15), NickelAdjust CHAR (1), TaxRate6 REAL, StartupFee DECIMAL, CancelFee DECIMAL"
        ", MinPercent DECIMAL, MinDollar DECIMAL, PullLayaway CHAR (1), NewQty CHAR (1), "
        "TaxCodeRateAbove CHAR (1), BackTime CHAR (1), WeeklyNum SMALLINT, DailyNum SMALL"
        "INT, MinFreeSpace SMALLINT, POPrintPM CHAR (1), MinPriceWarn CHAR (1), PriceMeth"
        "od CHAR (1), DMargin REAL, ICV CHAR (1), WinPOFlag CHAR (1), AllowChangeDiscount"
        " CHAR (1), CCountry CHAR (20), IncrementItems  CHAR (1), CountryID SMALLINT, Ema"
        "il CHAR (35), Spare CHAR (65) );",
        "Create UNIQUE Index idx_0 On COMMON (DupID);"},
    };
    // Every table number in the catalog must produce the exact CREATE and index text, spaces
    // included. Examples are the doubled "DEFAULT  ' '", the "  CLUSTERED" spacing and the
    // trailing ", );" of Names.
    for (const Case& c : cases) {
        const TableDef& table = def(c.number);
        // The SQL name comes from the case, not from table.sqlName. SalesHead is rendered as
        // SALESHEAD3 even though its registry sqlName is SALESHEAD. The name given appears in the
        // CREATE and in every index statement.
        const QString sqlName = QString::fromLatin1(c.sqlName);
        // The hub tables reuse the column layouts of SalesHead and SalesItem. Their expected
        // CREATE text differs only in the table name, while their index lists differ entirely.
        EXPECT_EQ(table.createSql(sqlName).toStdString(), c.create) << c.number;
        EXPECT_EQ(table.indexSql(sqlName).toStdString(), c.indexes) << c.number;
    }
}

// Each table number must map to the same logical name, SQL name, display title and legacy file
// name. It must also say whether its SQL name takes a store number.
TEST(TableDefinitions, RegistryNamesFollowTheTableNumber)
{
    // Per-table registry fields. SalesHead is the one case expecting an empty legacy file name.
    // Only SalesHead and SalesItem expect the store-number flag set.
    struct Case {
        short number;
        const char *logical, *sql, *title, *legacy;
        bool takesStoreNumber;
    } cases[] = {
        {table::Common, "COMMON", "COMMON", "Common", "COMMON", false},
        {table::SalesHead, "SALESHEAD", "SALESHEAD", "SALESHEAD", "", true},
        {table::Names, "NAMES", "Names", "Names", "Names", false},
        {table::TenderTypes, "TenderTypes", "TenderTypes", "Tender Types", "TenderTypes", false},
        {table::SalesItem, "SALESITEM", "SALESITEM", "SALESITEM", "SaleItem", true},
        {table::NameAdditionalInfo, "NameAdditionalInfo", "NameAdditionalInfo", "NAME_AI",
         "NAME_AI", false},
        {table::AIDefs, "AIDefs", "AIDEF", "AIDEF", "AIDEF", false},
        {table::ConsolidatedSales, "ConsolidatedSales", "ConsolidatedSales",
         "ConsolidatedSales", "ConsolidatedHistory", false},
        {table::SalesHubHead, "SALESHUBHEAD", "SALESHUBHEAD", "SALESHUBHEAD", "SaleHeadHub",
         false},
        {table::SaleHubItem, "SALEHUBITEM", "SALEHUBITEM", "SALEHUBITEM", "SaleItemHub", false},
    };
    // The number stored in the definition must echo the number used to find it, so a lookup that
    // returned the wrong entry fails here.
    for (const Case& c : cases) {
        const TableDef& table = def(c.number);
        EXPECT_EQ(table.number, c.number);
        EXPECT_EQ(table.logicalName.toStdString(), c.logical) << c.number;
        EXPECT_EQ(table.sqlName.toStdString(), c.sql) << c.number;
        EXPECT_EQ(table.title.toStdString(), c.title) << c.number;
        EXPECT_EQ(table.legacyFile.toStdString(), c.legacy) << c.number;
        // Only the two per-store sales tables set this flag; the hub tables SALESHUBHEAD and
        // SALEHUBITEM do not.
        EXPECT_EQ(table.sqlNameTakesStoreNumber, c.takesStoreNumber) << c.number;
    }
    // Numbers outside the catalog return null rather than a default definition. -1 lies below the
    // range and 10 lies above the ten tables 0 to 9 checked elsewhere.
    EXPECT_EQ(tableDefinition(-1), nullptr);
    EXPECT_EQ(tableDefinition(10), nullptr);
}

// Ties each definition's column list length to the Count constant of its column enumeration. It
// also pins that constant to a literal, so neither can change alone.
TEST(TableDefinitions, ColumnCountsMatchTheColumnNumbering)
{
    struct Case {
        short number;
        int count;
    } cases[] = {
        {table::Common, common_column::Count},
        {table::SalesHead, sales_head_column::Count},
        {table::Names, names_column::Count},
        {table::TenderTypes, tender_types_column::Count},
        {table::SalesItem, sales_item_column::Count},
        {table::NameAdditionalInfo, name_additional_info_column::Count},
        {table::AIDefs, ai_defs_column::Count},
        {table::ConsolidatedSales, consolidated_history_column::Count},
        {table::SalesHubHead, sales_head_column::Count},
        {table::SaleHubItem, sales_item_column::Count},
    };
    // Indexed by table number, not by position in the cases array. SalesHead's 61 is 15 leading
    // columns, 5 × 3 tax columns, 5 × 4 tender columns, 6 single columns and 5 tax codes.
    const int expected[] = {98, 61, 52, 7, 33, 3, 3, 8, 61, 33};
    for (const Case& c : cases) {
        EXPECT_EQ(def(c.number).columns.size(), c.count) << c.number;
        // Indexing expected with c.number requires every table number here to lie in 0 to 9. The
        // hub tables share the Count of their per-store layout, so their entries repeat 61 and 33.
        EXPECT_EQ(c.count, expected[c.number]) << c.number;
    }
}

// Column names reached by number, their buffer types and widths, including the columns whose
// SQL type is not their buffer type and the irregular spellings of the schema.
TEST(TableDefinitions, ColumnsHaveTheirNameTypeAndWidth)
{
    using T = ColumnType;
    // One probe per column: table, column index from that table's enumeration, and the expected
    // name, buffer type and width. In every case here, a column whose type is not Char expects
    // width 0.
    struct Case {
        short number;
        int column;
        const char* name;
        ColumnType type;
        int width;
    } cases[] = {
        {table::Names, names_column::NameID, "NameID", T::Integer, 0},
        {table::Names, names_column::ARCode, "ARCode", T::Char, 15},
        {table::Names, names_column::MAIL, "MAIL", T::Char, 2},
        {table::Names, names_column::DISCOUNT, "DISCOUNT", T::SmallInt, 0},
        {table::Names, names_column::LIMIT, "LIMIT", T::Decimal, 0},
        {table::Names, names_column::NOTES, "NOTES", T::Char, 1},
        {table::Names, names_column::LayawayBalance, "LayawayBalance", T::Decimal, 0},
        {table::Names, names_column::PHONEINDEX, "PHONEINDEX", T::Char, 12},
        {table::SalesHead, sales_head_column::Time, "time", T::SmallInt, 0},
        {table::SalesHead, sales_head_column::SaleDate, "SaleDate", T::Char, 8},
        {table::SalesHead, sales_head_column::ARCode, "ARCode", T::Char, 15},
        {table::SalesHead, sales_head_column::taxAmount(3), "Taxamount3", T::Decimal, 0},
        {table::SalesHead, sales_head_column::taxRate(5), "Taxrate5", T::Real, 0},
        {table::SalesHead, sales_head_column::taxTax(5), "TaxTax5", T::Decimal, 0},
        {table::SalesHead, sales_head_column::tendType(1), "TendType1", T::SmallInt, 0},
        {table::SalesHead, sales_head_column::tendAmount(5), "TendAmount5", T::Decimal, 0},
        {table::SalesHead, sales_head_column::tendRef(5), "TendRef5", T::Char, 25},
        {table::SalesHead, sales_head_column::tendAuth(5), "TendAuth5", T::Char, 15},
        {table::SalesHead, sales_head_column::Taxed, "Taxed", T::Char, 1},
        {table::SalesHead, sales_head_column::HubUID, "HubUID", T::Integer, 0},
        {table::SalesHead, sales_head_column::taxCode(5), "TaxCode5", T::Char, 1},
        {table::SalesItem, sales_item_column::LineNum, "LineNum", T::SmallInt, 0},
        {table::SalesItem, sales_item_column::ItemPrice, "ItemPrice", T::Decimal, 0},
        {table::SalesItem, sales_item_column::DiscountType, "DiscountType", T::Integer, 0},
        {table::SalesItem, sales_item_column::HubUID, "HubUID", T::Integer, 0},
        {table::TenderTypes, tender_types_column::TenderID, "TenderID", T::SmallInt, 0},
        {table::TenderTypes, tender_types_column::Description, "Description", T::Char, 20},
        {table::TenderTypes, tender_types_column::ExchangeRate, "ExchangeRate", T::Real, 0},
        {table::Common, common_column::USEurope, "USEurope", T::Char, 1},
        {table::Common, common_column::StoreNumber, "StoreNumber", T::SmallInt, 0},
        {table::Common, common_column::MultiStore, "MultiStore", T::Char, 1},
        {table::Common, common_column::NoTaxOnFirst, "NoTaxOnFirst", T::Decimal, 0},
        {table::Common, common_column::IncrementItems, "IncrementItems", T::Char, 1},
        {table::Common, common_column::Spare, "Spare", T::Char, 65},
        {table::ConsolidatedSales, consolidated_history_column::Amount, "Amount", T::Decimal, 0},
        {table::ConsolidatedSales, consolidated_history_column::Spare, "Spare", T::Char, 10},
        {table::NameAdditionalInfo, name_additional_info_column::Info, "Info", T::Char, 100},
        {table::AIDefs, ai_defs_column::Description, "Description", T::Char, 20},
    };
    // The probes include type mismatches against the SQL text. TenderID is BIGINT in CREATE but a
    // SmallInt buffer, and LineNum is NUMERIC but a SmallInt buffer.
    for (const Case& c : cases) {
        // Copied through QList::value, so an index past the end yields a default ColumnDef. That
        // surfaces as a wrong name and type rather than undefined access.
        const ColumnDef column = def(c.number).columns.value(c.column);
        // Names keep the schema's spelling exactly, such as "time", "Taxamount3" and "Taxrate5".
        // The helpers taxAmount(n), tendRef(n) and so on must land on the right member of each
        // numbered group.
        EXPECT_EQ(column.name.toStdString(), c.name) << c.number << " " << c.column;
        EXPECT_EQ(column.type, c.type) << c.name;
        EXPECT_EQ(column.width, c.width) << c.name;
    }
    // The lookup must find PHONEINDEX from a lower-case spelling, so it cannot compare names
    // case-sensitively.
    EXPECT_EQ(def(table::Names).columnIndex(QStringLiteral("phoneindex")),
              names_column::PHONEINDEX);
}

// Amounts are rounded to these decimals before they are written, so every provider stores
// what a DECIMAL(p,s) column keeps (a DECIMAL without a scale keeps none on SQL Server).
TEST(TableDefinitions, DecimalColumnsKnowTheDecimalsTheyKeep)
{
    // Each row pairs a decimal column with the scale it must report. The scale is the second
    // number of DECIMAL(p,s) in the CREATE text.
    const struct {
        short number;
        int column;
        int scale;
    } cases[] = {
        {table::Names, names_column::LIMIT, 2},
        {table::Names, names_column::LayawayBalance, 2},
        {table::SalesHead, sales_head_column::tendAmount(1), 2},
        {table::SalesItem, sales_item_column::ItemPrice, 3},
        {table::ConsolidatedSales, consolidated_history_column::Amount, 4},
        {table::Common, common_column::BreakPoint, 0},
        {table::Common, common_column::NoTaxOnFirst, 0},
    };
    // Examples of what is checked: DECIMAL(18,2) gives 2, DECIMAL (18,3) gives 3 and decimal
    // (15,4) gives 4. BreakPoint and NoTaxOnFirst are declared without a scale, so they expect 0.
    for (const auto& c : cases) {
        const ColumnDef column = def(c.number).columns.value(c.column);
        EXPECT_EQ(column.type, ColumnType::Decimal) << column.name.toStdString();
        // The type is checked first, so a scale on a column that is not DECIMAL cannot pass.
        EXPECT_EQ(column.scale, c.scale) << column.name.toStdString();
    }
}

// Checks each key's segment columns, in order, for every keyed table. It also checks that no table
// has keys beyond those listed.
TEST(TableDefinitions, KeysListTheirSegmentColumnsInOrder)
{
    // Segments are column names as the definition spells them, such as ZIP and NEXTINVDATE. The
    // index SQL expected in the first test writes these as Zip and NextInvDate. Both tests can
    // only pass if the index text is not just these names joined.
    struct Case {
        short number;
        int key;
        const char* segments;
    } cases[] = {
        {table::Names, 0, "NameID"},
        {table::Names, 1, "ARCode"},
        {table::Names, 2, "LASTNAME,FIRSTNAME,ARCode"},
        {table::Names, 3, "ZIP,LASTNAME,FIRSTNAME"},
        {table::Names, 4, "MAIL,ARCode"},
        {table::Names, 5, "BUSINESS,ARCode"},
        {table::Names, 6, "CITY,LASTNAME,FIRSTNAME"},
        {table::Names, 7, "FIRSTNAME,LASTNAME,ARCode"},
        {table::Names, 8, "NEXTINVDATE,ARCode"},
        {table::Names, 9, "PHONEINDEX,ARCode"},
        {table::SalesHead, 0, "SALEID"},
        {table::SalesHead, 1, "SaleDate,SALEID"},
        {table::SalesHead, 2, "ARCode,SALEID"},
        {table::SalesHead, 3, "Poll,SALEID"},
        {table::SalesHead, 4, "Invoice"},
        {table::SalesHead, 5, "ARCode,Invoice"},
        {table::SalesHubHead, 0, "Store,SALEID"},
        {table::SalesHubHead, 1, "SaleDate,Store,SALEID"},
        {table::SalesHubHead, 2, "ARCode,Store,SALEID"},
        {table::SalesHubHead, 3, "Store,Invoice"},
        {table::SalesHubHead, 4, "ARCode,SaleDate,Store,SALEID"},
        {table::SalesHubHead, 5, "HubUID"},
        {table::SalesItem, 0, "SaleID,LineNum"},
        {table::SalesItem, 1, "InvUID,SaleID,LineNum"},
        {table::SalesItem, 2, "Poll,SaleID,LineNum"},
        {table::SalesItem, 3, "Vendor,SaleID,LineNum"},
        {table::SalesItem, 4, "Dept,SaleID,LineNum"},
        {table::SalesItem, 5, "SCode,SaleID,LineNum"},
        {table::SaleHubItem, 0, "StoreNum,SaleID,LineNum"},
        {table::SaleHubItem, 1, "InvUID,StoreNum,SaleID,LineNum"},
        {table::SaleHubItem, 2, "Vendor,StoreNum,SaleID,LineNum"},
        {table::SaleHubItem, 3, "Dept,StoreNum,SaleID,LineNum"},
        {table::SaleHubItem, 4, "HubUID,LineNum"},
        {table::ConsolidatedSales, 0, "ARCode,InvDate,Store,Invoice"},
        {table::ConsolidatedSales, 1, "ARCode,Store,Invoice"},
        {table::ConsolidatedSales, 2, "Store,Invoice"},
        {table::ConsolidatedSales, 3, "Poll"},
        {table::TenderTypes, 0, "TenderID"},
        {table::NameAdditionalInfo, 0, "ARCode"},
        {table::NameAdditionalInfo, 1, "ARCode,DefinitionID"},
        {table::NameAdditionalInfo, 2, "DefinitionID"},
        {table::AIDefs, 0, "DefinitionID"},
        {table::AIDefs, 1, "Description"},
    };
    // Counts the listed keys per table number. std::map::operator[] starts an absent table at 0,
    // which is how COMMON ends up expecting no keys.
    std::map<short, int> keyCount;
    for (const Case& c : cases) {
        const TableDef& table = def(c.number);
        ++keyCount[c.number];
        // A fatal assertion: a missing key stops the test before keys.at() is called with it.
        ASSERT_TRUE(table.keys.count(c.key)) << c.number << " key " << c.key;
        // Comparing whole lists catches a wrong segment order, such as FIRSTNAME,LASTNAME against
        // LASTNAME,FIRSTNAME. It also catches a segment that is missing or extra.
        EXPECT_EQ(columnNames(table, table.keys.at(c.key)), split(c.segments))
            << c.number << " key " << c.key;
    }
    // Every other key number sets no segments; the company record has no keys at all.
    for (short number = 0; number <= 9; ++number)
        EXPECT_EQ(int(def(number).keys.size()), keyCount[number]) << number;
}

// Row identity is the columns of the first UNIQUE index when one exists, otherwise key 0.
TEST(TableDefinitions, RowIdentityIsTheFirstUniqueIndexOrElseKeyZero)
{
    // NameAdditionalInfo shows the rule. Its idx_0 on ARCode is not unique, so identity is idx_1's
    // ARCode,DefinitionID. ConsolidatedSales has no unique index, so identity falls back to key 0.
    struct Case {
        short number;
        const char* columns;
    } cases[] = {
        {table::Common, "DupID"},
        {table::SalesHead, "SALEID"},
        {table::Names, "NameID"},
        {table::TenderTypes, "TenderID"},
        {table::SalesItem, "SaleID,LineNum"},
        {table::NameAdditionalInfo, "ARCode,DefinitionID"},
        {table::AIDefs, "DefinitionID"},
        {table::ConsolidatedSales, "ARCode,InvDate,Store,Invoice"},
        {table::SalesHubHead, "Store,SALEID"},
        {table::SaleHubItem, "StoreNum,SaleID,LineNum"},
    };
    // COMMON has no keys at all, yet its identity is DupID, taken from its only index, which is
    // unique.
    for (const Case& c : cases) {
        const TableDef& table = def(c.number);
        // identityColumns is compared in order. SaleHubItem must yield StoreNum,SaleID,LineNum
        // exactly as its clustered unique index lists them.
        EXPECT_EQ(columnNames(table, table.identityColumns), split(c.columns)) << c.number;
    }
}
