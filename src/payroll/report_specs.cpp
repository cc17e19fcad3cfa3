/*
 * Turns the choices of the report specifications window into saved settings and a run.
 * acceptReportSpecs copies the dates into state.reportSpec and settles the export folder,
 * delimiter and file name, letting actOnExistingFile deal with a file already there. It seeds an
 * unset last-invoice marker from markerFromStartDate. It then writes the report file before the
 * payroll settings and calls runReport only after both, putting the old marker back whenever
 * either write fails. The smaller decisions are free functions so each can be called on its own,
 * and file system changes go through refusedChange so a fault point can refuse them.
 */
#include "payroll/report_specs.h"

#include "db/database.h"
#include "db/record_ops.h"
#include "payroll/export_file.h"
#include "payroll/payroll_context.h"
#include "platform/dates.h"
#include "platform/fault_points.h"
#include "platform/paths.h"
#include "reports/report_spec_file.h"
#include "tables/common_table.h"
#include "tables/sales_head_table.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <cstring>

namespace zol {

namespace {

// Runs one change of the file system behind its fault point; the reason it was refused, or
// empty when it was carried out.
template <typename Change>
QString refusedChange(const char* point, const QFile& file, Change change)
{
    // A nonzero injected value is read as an errno and reported through strerror, so a simulated
    // refusal reads like a real one; the change itself is then not attempted.
    if (const int injected = faults::check(point))
        return QString::fromLocal8Bit(std::strerror(injected));
    // The QFile's own error text is used only when the change returns false; an empty result means
    // it was carried out, so callers test isEmpty.
    return change() ? QString() : file.errorString();
}

// A read of the sales header in key 1 order; false with *error set when it failed rather
// than found nothing.
bool readHead(Database& db, short opCode, QString* error, const QString& statement = {},
              const QVariantList& binds = {})
{
    // Cleared first so a stale error from an earlier statement is not taken for this read's
    // failure; a false RecordOp with no error set means nothing was found.
    db.clearError();
    short code = opCode;
    // Key 1 is the (SaleDate, SALEID) order that markerFromStartDate searches in.
    short key = 1;
    short bypass = 0;
    short spare = 0;
    QString text = statement;
    if (RecordOp(db, table::SalesHead, code, key, bypass, spare, text, binds))
        return true;
    if (db.lastError().isSet())
        *error = db.lastError().text;
    return false;
}

// The last sale at or before (SaleDate, SALEID) = (date, 1) in key 1 order. The key's own
// "<=" compares each column on its own (SALEID <= 1 as well), which would pass over every
// sale but the store's first and leave the start date without effect.
QString lastSaleAtOrBefore(const Database& db)
{
    using namespace sales_head_column;
    // The column names come from the table info, so the statement uses whatever names this
    // database gives the SalesHead columns.
    const QString date = ColumnNames(db, table::SalesHead, {SaleDate});
    const QString id = ColumnNames(db, table::SalesHead, {SALEID});
    // The record layer adds the descending order of "<=" to the last column.
    return QStringLiteral("SELECT TOP 1 * FROM %1 WHERE %2<? OR (%2=? AND %3<=?) ORDER BY %2 DESC,%3")
        .arg(db.tableInfo(table::SalesHead).SqlName, date, id);
}

} // namespace

QStringList delimiterItems()
{
    // The order must match DelimiterItem, because the selected list index is what is stored as the
    // FileDelimiter value.
    return {QStringLiteral("| (pipe)"), QStringLiteral(", (comma)"), QStringLiteral("    (TAB)")};
}

int delimiterItemFor(const QString& fileDelimiter)
{
    bool ok = false;
    // Example: " 2" trims to 2 and selects TAB; "-1", "3" or "x" give -1, so an unknown setting
    // selects nothing.
    const int index = fileDelimiter.trimmed().toInt(&ok);
    return ok && index >= PipeItem && index <= TabItem ? index : -1;
}

ExportName exportName(const QString& name, int delimiterIndex)
{
    // A name that already has a dot is kept as typed, and its extension is taken as its last four
    // characters, so "Pay.csv" gives ".csv".
    if (name.contains(QLatin1Char('.')))
        return {name, name.right(4)};
    QString extension;
    if (delimiterIndex == PipeItem || delimiterIndex == TabItem)
        extension = QStringLiteral(".txt");
    else if (delimiterIndex == CommaItem)
        extension = QStringLiteral(".csv");
    return {name + extension, extension};
}

QString renamedExportFile(const QString& fullPath, const QString& extension, const QDate& today)
{
    const qsizetype dot = fullPath.indexOf(QLatin1Char('.'));
    // Without a dot the whole path is kept: "C:/Pay/Ded" with an empty extension on 5 March
    // becomes "C:/Pay/DedMar05".
    return (dot < 0 ? fullPath : fullPath.left(dot)) + QLocale::c().toString(today, QStringLiteral("MMMdd"))
           + extension;
}

ExistingFileResult actOnExistingFile(int answer, const QString& fullPath, const QString& extension,
                                     const QDate& today)
{
    QFile file(fullPath);
    switch (answer) {
    case OverwriteAnswer:
        // The old file is removed first so the export starts a new one; a refused removal stops
        // with the system's reason instead of writing onto the old file.
        if (const QString why = refusedChange("export file remove", file, [&] { return file.remove(); });
            !why.isEmpty())
            return {false, QStringLiteral("The export file %1 could not be deleted: %2")
                               .arg(QDir::toNativeSeparators(fullPath), why)};
        return {};
    case RenameAnswer: {
        const QString renamed = renamedExportFile(fullPath, extension, today);
        // After the rename the original path is free, so the export is written to a new file under
        // the name the user gave.
        if (const QString why = refusedChange("export file rename", file, [&] { return file.rename(renamed); });
            !why.isEmpty())
            return {false, QStringLiteral("The export file %1 could not be renamed to %2: %3")
                               .arg(QDir::toNativeSeparators(fullPath), QDir::toNativeSeparators(renamed), why)};
        return {};
    }
    case AddAnswer:
        return {};
    // Cancel, and any value outside the enum, returns goOn false with no error, which
    // acceptReportSpecs turns into FileNameAgain.
    default:
        return {false, {}};
    }
}

QString markerFromStartDate(Database& db, const QDate& startDate, QString* error)
{
    // The search key is set in the table's shared buffer and the row a read lands on is read back
    // from it, so head.text below sees the found sale.
    RecordBuffer& head = db.buffer(table::SalesHead);
    head.clear();
    head.setInt32(sales_head_column::SALEID, 1);
    head.setText(sales_head_column::SaleDate, toYmd(startDate));
    // The date is read back from the buffer so the binds carry the text exactly as the buffer
    // stores it.
    const QString ymd = head.text(sales_head_column::SaleDate);
    QString failed;
    // No sale at or before the start date: the first sale there is.
    const bool found = readHead(db, op::LessOrEqual, &failed, lastSaleAtOrBefore(db), {ymd, ymd, 1})
                       || (failed.isEmpty() && readHead(db, op::GetFirst, &failed));
    // A failure in either read returns an empty marker, which acceptReportSpecs takes as a stop
    // rather than as "no sales".
    if (!failed.isEmpty()) {
        if (error)
            *error = failed;
        return {};
    }
    const QString invoice = found ? head.text(sales_head_column::Invoice) : QString();
    // A found sale with a blank invoice, or no sale at all, gives kNoInvoice, so a successful call
    // never returns an empty text.
    return invoice.trimmed().isEmpty() ? kNoInvoice : invoice;
}

QString choicesProblem(const ReportSpecChoices& choices)
{
    // The start date is compared only when it is offered; a hidden start date may lie after the
    // end.
    if (choices.startDateOffered && choices.startDate > choices.endDate)
        return QStringLiteral("The starting date is after the ending date.");
    if (choices.createExport && choices.fileName.trimmed().isEmpty())
        return QStringLiteral("Enter the name of the export file.");
    return {};
}

bool companyDayFirst(PayrollContext& state)
{
    // Without a database the date order falls back to month first.
    return state.database && CompanyRecord(state.database->buffer(table::Common)).dayFirst();
}

AcceptOutcome acceptReportSpecs(PayrollContext& state, const ReportSpecChoices& choices,
                                const AcceptSteps& steps, const QDate& today)
{
    PayrollSettings& settings = state.payroll;
    ReportSpec& spec = state.reportSpec;
    // Both dates are stored as display text in the company's day order, the same flag later passed
    // to WriteReportSpecFile.
    const bool dayFirst = companyDayFirst(state);
    spec.StartDate = toDisplayDate(choices.startDate, dayFirst);
    spec.EndDate = toDisplayDate(choices.endDate, dayFirst);

    if (choices.createExport) {
        settings.createExport = true;
        settings.exportPath = choices.folder;
        settings.payrollFile = choices.fileName;
        // Read after exportPath is set, so a relative folder is resolved against the data folder.
        const QString folder = settings.exportFolder();
        if (!folderExists(folder)) {
            if (!state.dialogs->askYesNo(QStringLiteral("Export Path Does not exist. Create?"),
                                         QStringLiteral("Path Not Found")))
                return AcceptOutcome::Stopped;
            // One level, as asked: a mistyped parent is not made behind the user's back.
            if (!QDir().mkdir(folder)) {
                state.dialogs->message(QStringLiteral("The export folder %1 could not be created.")
                                           .arg(QDir::toNativeSeparators(folder)),
                                       {}, MessageIcon::Critical);
                return AcceptOutcome::Stopped;
            }
        }
        // The stored delimiter is the list index as text, the form delimiterItemFor reads on the
        // next load.
        settings.fileDelimiter = QString::number(choices.delimiterIndex);
        const ExportName name = exportName(choices.fileName, choices.delimiterIndex);
        const QString fullPath = exportFilePath(folder, name.fileName);
        if (fileExists(fullPath)) {
            // Nobody to ask is a cancel: an existing file is never changed unasked.
            const int answer = steps.askFileExists ? steps.askFileExists(fullPath) : CancelAnswer;
            const ExistingFileResult existing = actOnExistingFile(answer, fullPath, name.extension, today);
            // Cancel carries no error: back to the file name, with the settings above changed in
            // memory but nothing saved yet.
            if (!existing.goOn && existing.error.isEmpty())
                return AcceptOutcome::FileNameAgain;
            if (!existing.goOn) {
                state.dialogs->message(existing.error, {}, MessageIcon::Critical);
                return AcceptOutcome::Stopped;
            }
        }
    } else {
        // "-1" selects no delimiter when the window loads these settings again.
        settings.fileDelimiter = QStringLiteral("-1");
        settings.createExport = false;
    }
    settings.summarizeEmployee = choices.summarize;

    // Kept so every later failure can put the marker back as it was.
    const QString markerBefore = settings.lastInvoice;
    // Only an unset marker is seeded from the start date; a marker left by an earlier run is kept
    // as it is.
    if (markerBefore.isEmpty() || markerBefore == kNoInvoice) {
        QString error;
        const QString marker = markerFromStartDate(*state.database, choices.startDate, &error);
        // A failed read is not "no sales": the run would take every charge ever made.
        if (marker.isEmpty()) {
            state.dialogs->message(
                QStringLiteral("The sales could not be read to find where the starting date begins: %1").arg(error),
                {}, MessageIcon::Critical);
            return AcceptOutcome::Stopped;
        }
        settings.lastInvoice = marker;
    }

    spec.Title = QStringLiteral("PayRoll Deductions");
    QString error;
    // The report file is written before the settings, so a failed report file leaves ZOL.INI
    // untouched.
    if (!WriteReportSpecFile(state, kPayrollReportFile, dayFirst, &error)) {
        settings.lastInvoice = markerBefore;
        state.dialogs->message(QStringLiteral("The report specifications could not be saved: %1").arg(error), {},
                               MessageIcon::Critical);
        return AcceptOutcome::Stopped;
    }
    // The settings file says why it could not be written.
    if (!SavePayrollSettings(state)) {
        settings.lastInvoice = markerBefore;
        return AcceptOutcome::Stopped;
    }
    // Set only once both the report file and the settings are saved, just before the report is
    // started.
    state.startMode = StartMode::Export;
    if (steps.runReport)
        steps.runReport();
    return AcceptOutcome::Ran;
}

} // namespace zol
