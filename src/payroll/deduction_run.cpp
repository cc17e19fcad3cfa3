#include "payroll/deduction_run.h"

#include "config/data_path.h"
#include "config/profile_file.h"
#include "db/database.h"
#include "db/record_ops.h"
#include "payroll/account_lookup.h"
#include "payroll/append_file.h"
#include "payroll/deduction_gathering.h"
#include "payroll/deduction_report_rows.h"
#include "payroll/export_file.h"
#include "payroll/payment_posting.h"
#include "platform/paths.h"
#include "shell/program_state.h"
#include "tables/additional_info_tables.h"
#include "tables/names_table.h"

#include <QDir>
#include <QFileInfo>

namespace zol {

QString payrollLogPath(const ProgramState& state)
{
    return joinPath(state.dataPath, QStringLiteral("PayRoll.log"));
}

namespace {

// The additional information of an account for the definition with this description.
QString additionalInfo(Database& db, const QString& description, const QString& accountCode)
{
    RecordBuffer& defs = db.buffer(table::AIDefs);
    defs.setText(ai_defs_column::Description, description);
    if (!RecordOp(db, table::AIDefs, op::Equal, 1))
        return {};
    RecordBuffer& info = db.buffer(table::NameAdditionalInfo);
    info.setText(name_additional_info_column::ARCode, accountCode);
    info.setInt16(name_additional_info_column::DefinitionID, defs.int16(ai_defs_column::DefinitionID));
    if (!RecordOp(db, table::NameAdditionalInfo, op::Equal, 1))
        return {};
    return info.text(name_additional_info_column::Info).trimmed();
}

// One line of a custom column layout, as a report row whose cells are also the export
// fields; nothing when the account is gone.
std::optional<DeductionReportRow> customLine(ProgramState& state, const CustomLayout& layout,
                                             const QString& accountCode, Currency amount)
{
    Database& db = *state.database;
    RecordBuffer& names = db.buffer(table::Names);
    names.setText(names_column::ARCode, accountCode);
    if (!RecordOp(db, table::Names, op::Equal, 1))
        return std::nullopt;
    const RecordBuffer account = names;
    QStringList formats;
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
        formats << QStringLiteral("<2500");
    }
    line.cells << amount.format0_00();
    formats << QStringLiteral(">2000");
    line.format = formats.join(QLatin1Char('|'));
    return line;
}

// ZOL.INI must take the new marker: checked before anything is posted.
QString settingsFileProblem(const ProgramState& state)
{
    const QString path = joinPath(state.dataPath, QStringLiteral("ZOL.INI"));
    if (!profileFileWritable(path))
        return QStringLiteral("The settings file %1 cannot be written, so the last-invoice marker could not "
                              "be moved; nothing was posted.").arg(path);
    return {};
}

} // namespace

DeductionRunSummary RunDeductions(ProgramState& state, const ReportRowSink& addReportRow,
                                  const std::optional<CustomLayout>& layout)
{
    DeductionRunSummary summary;
    summary.markerBefore = state.payroll.lastInvoice;
    summary.markerAfter = state.payroll.lastInvoice;
    Database& db = *state.database;
    const PayrollSettings& settings = state.payroll;
    const bool summarized = settings.summarizeEmployee;
    const bool kc = settings.format == QLatin1String("KC");
    const bool crs = settings.format == QLatin1String("CRS");

    // A head office gathers from the networked sales tables with a marker of the form
    // store-invoice; running the single-store gathering there would misread the marker.
    if (state.headOffice) {
        summary.ok = false;
        summary.error = QStringLiteral("The deduction run of a head office is not available in this version; "
                                       "run it at each store. Nothing was exported or posted.");
        return summary;
    }
    const GatheredDeductions gathered = GatherStoreDeductions(state);
    if (!gathered.firstSaleDate.isEmpty())
        state.reportSpec.StartKey = gathered.firstSaleDate;
    if (!gathered.ok) {
        summary.ok = false;
        summary.error = gathered.error;
        return summary;
    }
    if (gathered.deductions.isEmpty())
        return summary;

    const DeductionList deductions = sortDeductions(gathered.deductions);
    summary.deductions = static_cast<int>(deductions.size());
    summary.total = gathered.total;

    // Settle and open every file the run writes before anything is posted.
    if (const QString problem = settingsFileProblem(state); !problem.isEmpty()) {
        summary.ok = false;
        summary.error = problem;
        return summary;
    }
    settlePayrollFileName(state.payroll);
    const ExportTarget target = chooseExportTarget(settings);
    AppendFile exportFile;
    if (!target.path.isEmpty() && !exportFile.open(target.path)) {
        summary.ok = false;
        summary.error = exportFile.error() + QStringLiteral("; nothing was exported or posted.");
        return summary;
    }
    summary.exportFile = target.path;
    AppendFile log;
    if (!log.open(payrollLogPath(state))) {
        summary.ok = false;
        summary.error = log.error() + QStringLiteral("; nothing was exported or posted.");
        return summary;
    }
    summary.logFile = log.path();
    const bool writeExport = settings.createExport && exportFile.isOpen();
    // A line whose report row and export line carry the same cells.
    const auto writeLine = [&](const DeductionReportRow& row) {
        if (writeExport)
            exportFile.appendLine(joinExportFields(row.cells, target.delimiter));
        addReportRow(row.text());
    };

    // The marker moves before the first line is exported: should the run be cut short from
    // here on, what it took can never be taken a second time by the next run (a charge left
    // without its payment shows in the log and can be cleared by hand; one deducted twice
    // from a pay cheque cannot be undone).
    const QString markerBefore = state.payroll.lastInvoice;
    state.payroll.lastInvoice = gathered.highestInvoice;
    if (!SavePayrollSettings(state)) {
        state.payroll.lastInvoice = markerBefore;
        summary.ok = false;
        summary.error = QStringLiteral("The last-invoice marker could not be saved to ZOL.INI; nothing was "
                                       "exported or posted.");
        return summary;
    }
    summary.markerAfter = gathered.highestInvoice;

    // Detail pass.
    if (!kc && !summarized) {
        for (const Deduction& d : deductions) {
            if (layout) {
                if (const auto line = customLine(state, *layout, d.accountCode, d.amount))
                    writeLine(*line);
            } else {
                if (writeExport)
                    exportFile.appendLine(detailedExportLine(d, target.delimiter));
                const AccountLookup account = lookUpAccount(db, d.accountCode);
                addReportRow(detailedDeductionRow(account.found ? account.business.trimmed() : QStringLiteral("0"), d).text());
            }
        }
        addReportRow(detailedTotalRow(summary.total).text());
        if (exportFile.failed()) {
            // Nothing is posted; the marker goes back so the next run exports these again.
            state.payroll.lastInvoice = markerBefore;
            const bool restored = SavePayrollSettings(state);
            summary.markerAfter = restored ? markerBefore : gathered.highestInvoice;
            summary.ok = false;
            summary.error = exportFile.error() + QStringLiteral("; no payment was posted. ")
                + (restored ? QStringLiteral("The last-invoice marker stays at \"%1\".").arg(markerBefore)
                            : QStringLiteral("The last-invoice marker could not be put back: set \"Last Invoice "
                                             "in Export Range\" in ZOL.INI to \"%1\" by hand and remove this "
                                             "run's lines from %2 before the next run.")
                                  .arg(markerBefore, target.path));
            return summary;
        }
    }

    // Posting pass: one payment per run of deductions with the same account code.
    Currency groupTotal;
    for (qsizetype i = 0; i < deductions.size(); ++i) {
        const Deduction& d = deductions[i];
        groupTotal += d.amount;
        if (i + 1 < deductions.size() && deductions[i + 1].accountCode == d.accountCode)
            continue;
        const Currency employeeTotal = groupTotal;
        groupTotal = Currency();
        state.dialogs->processEvents();

        const PostingResult posting = PostDeductionPayment(state, d.accountCode, employeeTotal);
        if (!posting.posted) {
            ++summary.postingsFailed;
            summary.postingErrors << QStringLiteral("%1 (account %2): %3")
                                         .arg(d.employeeNumber.trimmed(), d.accountCode, posting.error);
            addReportRow(postingErrorRow(d.employeeNumber).text());
            continue;
        }
        ++summary.employeesPosted;
        if (summary.firstInvoice.isEmpty()) {
            summary.firstInvoice = posting.invoice;
            log.appendLine(QStringLiteral("Start invoice:") + posting.invoice);
        }
        summary.lastInvoice = posting.invoice;
        log.appendLine(d.accountCode);

        if (summarized) {
            if (layout) {
                if (const auto line = customLine(state, *layout, d.accountCode, employeeTotal))
                    writeLine(*line);
                continue;
            }
            DeductionReportRow row;
            if (crs) {
                row = summarizedCrsRow(d.accountCode, employeeTotal, d.employeeNumber.trimmed(), d.payCode);
            } else {
                const AccountLookup account = lookUpAccount(db, d.accountCode);
                row = summarizedEmployeeRow(d.employeeNumber.trimmed(),
                                            account.found ? summarizedName(account.lastName, account.firstName)
                                                          : QString(),
                                            employeeTotal);
            }
            writeLine(row);
        }
    }

    log.appendLine(QStringLiteral("Last invoice:") + summary.lastInvoice);
    log.appendLine(QStringLiteral("Invoices= ") + QString::number(summary.employeesPosted));
    log.appendLine(QString());
    log.close();
    if (summarized) {
        addReportRow(QString());
        addReportRow(summarizedTotalRow(summary.total).text());
    }

    exportFile.close();

    QStringList problems;
    if (exportFile.failed())
        problems << exportFile.error();
    if (log.failed())
        problems << log.error();
    if (!problems.isEmpty()) {
        summary.ok = false;
        summary.error = problems.join(QLatin1Char(' '));
    }
    return summary;
}

} // namespace zol
