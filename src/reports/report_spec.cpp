/*
 * Each title row is written as a single cell in one centred 10000-twip column, using the same row
 * format the layout parses.
 */
#include "reports/report_spec.h"

namespace zol {

QStringList TitleBlockRows(const ReportSpec& spec)
{
    const QString format = QStringLiteral("^10000;");
    return {
        format + spec.Company,
        format + spec.Title,
        format + spec.Subtitle,
        format + spec.StartDate.trimmed() + QStringLiteral(" to ") + spec.EndDate.trimmed(),
        format + QStringLiteral(" "),
        format + QStringLiteral(" "),
    };
}

} // namespace zol
