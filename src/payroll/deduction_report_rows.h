#pragma once

#include "payroll/deduction.h"
#include "platform/currency.h"

#include <QString>
#include <QStringList>

namespace zol {

// One row of the deduction report as the report table takes it: a column format (per
// column an alignment sign "<", "^" or ">" and a width in twips, joined by "|"), ";", then
// the cells joined by "|". Built here as text so tests compare exactly what the report gets.
struct DeductionReportRow {
    QString format;
    QStringList cells;
    QString text() const { return format + QLatin1Char(';') + cells.join(QLatin1Char('|')); }
};

DeductionReportRow columnHeadingRow(bool crsFormat);
// employeeNumber: the account's BUSINESS looked up again and trimmed ("0" when the account
// is gone), so the full number shows even when the export cut it.
DeductionReportRow detailedDeductionRow(const QString& employeeNumber, const Deduction& deduction);
DeductionReportRow detailedTotalRow(Currency total);
// name: "Last, First " or empty when the account is gone.
DeductionReportRow summarizedEmployeeRow(const QString& employeeNumber, const QString& name, Currency total);
DeductionReportRow summarizedCrsRow(const QString& accountCode, Currency total, const QString& employeeNumber,
                                    const QString& payCode);
DeductionReportRow summarizedTotalRow(Currency total);
DeductionReportRow postingErrorRow(const QString& employeeNumber);
// The employee name of a summarized row: last name, ", ", first name and a trailing blank.
QString summarizedName(const QString& lastName, const QString& firstName);

} // namespace zol
