/*
 * Builds one account's report row under a custom layout, plus the matching total row.
 * customLayoutLine finds the account in Names by its code. It fills each layout column from that
 * record, from the payroll's store description, or from the additional-information tables, then
 * adds the optional date and the amount. lineFormat gives lines and total rows the same column
 * formats, so their cells line up.
 */
#include "payroll/custom_layout_line.h"

#include "db/database.h"
#include "db/record_ops.h"
#include "payroll/payroll_context.h"
#include "tables/additional_info_tables.h"
#include "tables/names_table.h"

namespace zol {

namespace {

// The additional information of an account for the definition with this description.
QString additionalInfo(Database& db, const QString& description, const QString& accountCode)
{
    // The column's heading serves as the definition's description; if no definition has it, the
    // cell is empty.
    RecordBuffer& defs = db.buffer(table::AIDefs);
    defs.setText(ai_defs_column::Description, description);
    if (!RecordOp(db, table::AIDefs, op::Equal, 1))
        return {};
    RecordBuffer& info = db.buffer(table::NameAdditionalInfo);
    info.setText(name_additional_info_column::ARCode, accountCode);
    // The second read is keyed on the account code plus the ID from the definition just found.
    info.setInt16(name_additional_info_column::DefinitionID, defs.int16(ai_defs_column::DefinitionID));
    if (!RecordOp(db, table::NameAdditionalInfo, op::Equal, 1))
        return {};
    return info.text(name_additional_info_column::Info).trimmed();
}

// The column formats of a line: every layout column, the date when there is one, the amount.
QString lineFormat(const CustomLayout& layout, bool withDate)
{
    QStringList formats;
    for (qsizetype i = 0; i < layout.columns.size(); ++i)
        formats << QStringLiteral("<2500");
    if (withDate)
        formats << QStringLiteral("<1500");
    formats << QStringLiteral(">2000");
    return formats.join(QLatin1Char('|'));
}

} // namespace

DeductionReportRow customTotalRow(const CustomLayout& layout, bool withDate, Currency total)
{
    DeductionReportRow row;
    row.format = lineFormat(layout, withDate);
    for (qsizetype i = 0; i < layout.columns.size(); ++i)
        row.cells << (i == 0 ? QStringLiteral("Total Deductions") : QString());
    if (withDate)
        row.cells << (layout.columns.isEmpty() ? QStringLiteral("Total Deductions") : QString());
    row.cells << total.formatDot00();
    return row;
}

std::optional<DeductionReportRow> customLayoutLine(PayrollContext& state, const CustomLayout& layout,
                                                   const QString& accountCode, Currency amount,
                                                   const std::optional<QString>& dateText)
{
    Database& db = *state.database;
    RecordBuffer& names = db.buffer(table::Names);
    names.setText(names_column::ARCode, accountCode);
    // No row when no Names record has this code, so the caller can skip an account that is gone.
    if (!RecordOp(db, table::Names, op::Equal, 1))
        return std::nullopt;
    const RecordBuffer account = names;
    DeductionReportRow line;
    for (const CustomColumn& column : layout.columns) {
        QString cell;
        switch (column.kind) {
        case CustomColumn::Kind::NamesColumn:
            cell = account.value(column.namesColumn).toString().trimmed();
            break;
        case CustomColumn::Kind::PayCode:
            cell = state.payroll.storeDescription;
            break;
        case CustomColumn::Kind::AdditionalInfo:
            cell = additionalInfo(db, column.heading, account.text(names_column::ARCode));
            break;
        }
        line.cells << cell;
    }
    // The date cell is present only when a date text is given, and the format gains its date
    // column on the same condition.
    if (dateText)
        line.cells << *dateText;
    line.cells << amount.format0_00();
    line.format = lineFormat(layout, dateText.has_value());
    return line;
}

} // namespace zol
