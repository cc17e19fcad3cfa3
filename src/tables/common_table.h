#pragma once

#include "db/table_def.h"
#include "tables/table_numbers.h"

#include <QString>
#include <cstdint>

namespace zol {

// Column numbers of the company record, in create order.
namespace common_column {
enum : int {
    ProgramVersion, DupID, Cname, WebAddress, Ccity, Cstate, Czip, CPhone, Cfax, MandatoryName,
    RequestedTicket, MaxStations, USEurope, Cups, ShippingSL1, ShippingSL2, ShippingSL3,
    ExchangeRate, Back_Up, PackMode, Security, PONumber, StoreNumber, Accounting,
    AutoPhoneFormat, AutoProperNames, OrderOfLookup, DefaultARCode, D2, MultiStore, D5,
    TaxRate1, TaxRate2, TaxRate3, TaxRate4, TaxRate5, BreakPoint, TaxRateAbove, TaxRate2nd,
    TaxCity, TaxRound, TaxLineTot, NoTaxOnFirst, TaxAdjust, PrTagTax, CreditService,
    CreditUserID, CreditPwd, AccessAcount, AccessInventory, AccessConfig, AccessOrder,
    AccessVoid, AccessReports, AccessMargin, AccessCost, AccessQty, CRLimmitActive, SlipPrint,
    UpperCaseItemID, UpperCaseSL, POExportType, NamePreFill, CheckStatCode, CheckCompany,
    FullBack, StaFullBack, FullBackTime, TaxSearch2nd, TaxLabel2nd, MerchantID, PartnerID,
    ReprintMessage, NickelAdjust, TaxRate6, StartupFee, CancelFee, MinPercent, MinDollar,
    PullLayaway, NewQty, TaxCodeRateAbove, BackTime, WeeklyNum, DailyNum, MinFreeSpace,
    POPrintPM, MinPriceWarn, PriceMethod, DMargin, ICV, WinPOFlag, AllowChangeDiscount,
    CCountry, IncrementItems, CountryID, Email, Spare,
    Count
};
} // namespace common_column

// Table 0, the one company record of the installation: name and address, store number,
// store type (MultiStore), tax rates and the options of the point-of-sale suite.
const TableDef& commonTableDef();

class RecordBuffer;

// What the program reads from the company record, over the Common record buffer.
class CompanyRecord {
public:
    explicit CompanyRecord(const RecordBuffer& buffer) : buffer_(buffer) {}

    std::int16_t storeNumber() const;
    // The store number as the sales tables' names and the last-invoice marker write it.
    QString storeNumberText() const;
    // MultiStore, upper-cased: "H" head office, "S" networked store, anything else single.
    QString storeType() const;
    bool headOffice() const;
    // Stores of type "H" and "S" keep the consolidated history table.
    bool keepsConsolidatedHistory() const;
    // USEurope "E": dates are written day before month.
    bool dayFirst() const;
    // Cname without its padding.
    QString companyName() const;

private:
    const RecordBuffer& buffer_;
};

} // namespace zol
