/*
 * Defines table 0, the company record: its columns in create order, one unique index on DupID, no
 * key segments, and DupID as row identity. CompanyRecord reads a few fields from a RecordBuffer by
 * their common_column numbers. It holds only a reference to that buffer, so the buffer must
 * outlive it. The store type drives both headOffice and keepsConsolidatedHistory.
 */
#include "tables/common_table.h"

#include "db/record_buffer.h"
#include "tables/table_text.h"

namespace zol {

namespace {

TableDef makeCommonTableDef()
{
    TableDef def = namedTable(table::Common, "COMMON", "COMMON", "Common", "COMMON");
    // The accessors read by common_column number, so this column list and that enum must stay in
    // the same order; a column added here alone would shift every later accessor onto the wrong
    // field.
    describeTable(def, {
        {"ProgramVersion CHAR (10), "},
        {"DupID CHAR (1), "},
        {"Cname CHAR (40), "},
        {"WebAddress CHAR (40), "},
        {"Ccity CHAR (25), "},
        {"Cstate CHAR (3), "},
        {"Czip CHAR (10), "},
        {"CPhone CHAR (14), "},
        {"Cfax CHAR (14), "},
        {"MandatoryName CHAR (1), "},
        {"RequestedTicket INTEGER, "},
        {"MaxStations SMALLINT, "},
        {"USEurope CHAR (1), "},
        {"Cups CHAR (11), "},
        {"ShippingSL1 CHAR (9), "},
        {"ShippingSL2 CHAR (9), "},
        {"ShippingSL3 CHAR (9), "},
        {"ExchangeRate REAL, "},
        {"Back_Up CHAR (1), "},
        {"PackMode CHAR (3), "},
        {"Security CHAR (1), "},
        {"PONumber INTEGER, "},
        {"StoreNumber SMALLINT, "},
        {"Accounting CHAR (2), "},
        {"AutoPhoneFormat CHAR (1), "},
        {"AutoProperNames CHAR (1), "},
        {"OrderOfLookup CHAR (1), "},
        {"DefaultARCode CHAR (1), "},
        {"D2 CHAR (9), "},
        {"MultiStore CHAR (1), "},
        {"D5 CHAR (2), "},
        {"TaxRate1 REAL, "},
        {"TaxRate2 REAL, "},
        {"TaxRate3 REAL, "},
        {"TaxRate4 REAL, "},
        {"TaxRate5 REAL, "},
        {"BreakPoint DECIMAL, "},
        {"TaxRateAbove REAL, "},
        {"TaxRate2nd REAL, "},
        {"TaxCity CHAR (1), "},
        {"TaxRound CHAR (1), "},
        {"TaxLineTot CHAR (1), "},
        {"NoTaxOnFirst decimal, "},
        {"TaxAdjust DECIMAL, "},
        {"PrTagTax CHAR (1), "},
        {"CreditService CHAR (1), "},
        {"CreditUserID CHAR (20), "},
        {"CreditPwd CHAR (20), "},
        {"AccessAcount CHAR (1), "},
        {"AccessInventory CHAR (1), "},
        {"AccessConfig CHAR (1), "},
        {"AccessOrder CHAR (1), "},
        {"AccessVoid CHAR (1), "},
        {"AccessReports CHAR (1), "},
        {"AccessMargin CHAR (1), "},
        {"AccessCost CHAR (1), "},
        {"AccessQty CHAR (1), "},
        {"CRLimmitActive CHAR (1), "},
        {"SlipPrint CHAR (6), "},
        {"UpperCaseItemID CHAR (1), "},
        {"UpperCaseSL CHAR (1), "},
        {"POExportType CHAR (1), "},
        {"NamePreFill CHAR (1), "},
        {"CheckStatCode CHAR (2), "},
        {"CheckCompany CHAR (3), "},
        {"FullBack CHAR (1), "},
        {"StaFullBack SMALLINT, "},
        {"FullBackTime SMALLINT, "},
        {"TaxSearch2nd CHAR (1), "},
        {"TaxLabel2nd CHAR (3), "},
        {"MerchantID CHAR (14), "},
        {"PartnerID CHAR (14), "},
        {"ReprintMessage CHAR (15), "},
        {"NickelAdjust CHAR (1), "},
        {"TaxRate6 REAL, "},
        {"StartupFee DECIMAL, "},
        {"CancelFee DECIMAL, "},
        {"MinPercent DECIMAL, "},
        {"MinDollar DECIMAL, "},
        {"PullLayaway CHAR (1), "},
        {"NewQty CHAR (1), "},
        {"TaxCodeRateAbove CHAR (1), "},
        {"BackTime CHAR (1), "},
        {"WeeklyNum SMALLINT, "},
        {"DailyNum SMALLINT, "},
        {"MinFreeSpace SMALLINT, "},
        {"POPrintPM CHAR (1), "},
        {"MinPriceWarn CHAR (1), "},
        {"PriceMethod CHAR (1), "},
        {"DMargin REAL, "},
        {"ICV CHAR (1), "},
        {"WinPOFlag CHAR (1), "},
        {"AllowChangeDiscount CHAR (1), "},
        {"CCountry CHAR (20), "},
        {"IncrementItems  CHAR (1), "},
        {"CountryID SMALLINT, "},
        {"Email CHAR (35), "},
        {"Spare CHAR (65) "},
    }, {
        index("Create UNIQUE Index idx_0 On ", "(DupID);"),
    });
    // No key sets segments: the one company record is read with a plain "Get First".
    // Row identity: the first unique index, idx_0 (DupID).
    def.identityColumns = {common_column::DupID};
    return def;
}

} // namespace

const TableDef& commonTableDef()
{
    // Built on first call and shared by reference afterwards.
    static const TableDef def = makeCommonTableDef();
    return def;
}

std::int16_t CompanyRecord::storeNumber() const
{
    // StoreNumber is a SMALLINT column, read as a 16-bit value.
    return buffer_.int16(common_column::StoreNumber);
}

QString CompanyRecord::storeNumberText() const
{
    // Plain decimal without padding: 7 gives "7" and -3 gives "-3".
    return QString::number(storeNumber());
}

QString CompanyRecord::storeType() const
{
    // Trimming and upper-casing make a stored "h " count as "H".
    return buffer_.text(common_column::MultiStore).trimmed().toUpper();
}

bool CompanyRecord::headOffice() const
{
    return storeType() == QLatin1String("H");
}

bool CompanyRecord::keepsConsolidatedHistory() const
{
    const QString type = storeType();
    // For example, "s" becomes "S" and keeps history, while an empty type (a single store) does
    // not.
    return type == QLatin1String("H") || type == QLatin1String("S");
}

bool CompanyRecord::dayFirst() const
{
    // Compared as stored, with no trimming or upper-casing, unlike storeType; a lower-case "e"
    // does not count.
    return buffer_.text(common_column::USEurope) == QLatin1String("E");
}

QString CompanyRecord::companyName() const
{
    // Trims the padding that the CHAR (40) column carries.
    return buffer_.text(common_column::Cname).trimmed();
}

} // namespace zol
