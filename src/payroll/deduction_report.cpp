/*
 * Builds the deduction report around one deduction run. The custom layout is loaded first and the
 * heading spec is filled where blank; then the run streams its rows into the document. Only after
 * that are the title block, column heading and page footer set, because the start of the printed
 * range comes from the run. Layout problems come back as warnings and never stop the report.
 */
#include "payroll/deduction_report.h"

#include "db/database.h"
#include "payroll/custom_layout.h"
#include "payroll/deduction_gathering.h"
#include "payroll/deduction_report_rows.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "reports/report_document.h"
#include "reports/report_spec_file.h"
#include "payroll/payroll_context.h"
#include "tables/common_table.h"
#include "tables/names_table.h"

namespace zol {

namespace {

std::optional<CustomLayout> loadCustomLayout(const PayrollContext& state, QStringList& warnings)
{
    const QString path = customLayoutPath(state.dataPath, state.payroll.format);
    // A blank format, or no layout file for it, means the standard columns, with no warning.
    if (state.payroll.format.trimmed().isEmpty() || !fileExists(path))
        return std::nullopt;
    const TextFileResult file = readTextLines(path);
    // A layout file that exists but cannot be read falls back to the standard columns; its error
    // is kept as a warning.
    if (!file.ok) {
        warnings << file.error;
        return std::nullopt;
    }
    CustomLayout layout = parseCustomLayout(file.lines, names_column::Count);
    warnings << layout.warnings;
    return layout;
}

} // namespace

DeductionReportResult PrintDeductionReport(PayrollContext& state, ReportDocument& document)
{
    DeductionReportResult result;
    const CompanyRecord company(state.database->buffer(table::Common));
    const std::optional<CustomLayout> layout = loadCustomLayout(state, result.layoutWarnings);
    result.customLayout = layout.has_value();

    // The unattended export does not read the report file: its heading comes from the
    // company record and the run itself.
    ReportSpec& spec = state.reportSpec;
    if (spec.Company.trimmed().isEmpty())
        spec.Company = state.companyName.isEmpty() ? company.companyName() : state.companyName;
    if (spec.Title.trimmed().isEmpty())
        spec.Title = QStringLiteral("Payroll Deductions");
    // A custom layout always titles the report with its format name, even over a title already
    // set.
    if (layout)
        spec.Title = state.payroll.format;

    document.clear();
    result.run = RunDeductions(state, [&document](const QString& row) { document.AddReportRow(row); }, layout);
    // An empty startKey (no sale behind the marker, or a run stopped before gathering) leaves the
    // spec's StartKey as it was.
    if (!result.run.startKey.isEmpty())
        spec.StartKey = result.run.startKey;

    // The range printed is the one the run took: from the sale behind the marker to the end
    // date (today in an export).
    if (spec.StartDate.trimmed().isEmpty() && !spec.StartKey.isEmpty())
        spec.StartDate = deductionDateText(spec.StartKey, company.dayFirst());
    if (spec.EndDate.trimmed().isEmpty() && !state.exportEndDate.isEmpty())
        spec.EndDate = deductionDateText(state.exportEndDate, company.dayFirst());
    document.setTitleRows(TitleBlockRows(spec));
    // A custom layout supplies its own heading, shaped by whether employees are summarized.
    // Otherwise the CRS heading is used only when the format is exactly "CRS".
    document.setColumnHeading(layout ? customHeadingRow(*layout, state.payroll.summarizeEmployee)
                                     : columnHeadingRow(state.payroll.format == QLatin1String("CRS")).text());
    document.setPageFooter(PageHeaderText(spec, company.dayFirst()));
    return result;
}

} // namespace zol
