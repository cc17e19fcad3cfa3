/*
 * Decides where the deduction export is written and how its lines are built. settlePayrollFileName
 * fixes the file's extension in the settings first. chooseExportTarget then picks the path and
 * delimiter from the format, createExport and summarizeEmployee. detailedExportLine builds each
 * line through joinExportFields and exportField, which quote any field that would otherwise change
 * the field count.
 */
#include "payroll/export_file.h"

#include "platform/paths.h"
#include "payroll/payroll_settings.h"

namespace zol {

QString delimiterFor(const QString& fileDelimiter)
{
    // toInt on text that is not a number gives 0, so " 1 " yields "," and "x" yields "|".
    switch (fileDelimiter.trimmed().toInt()) {
    case 1: return QStringLiteral(",");
    case 2: return QStringLiteral("\t");
    default: return QStringLiteral("|");
    }
}

void settlePayrollFileName(PayrollSettings& settings)
{
    // Leaves the name alone when it is empty, when nothing is exported, or when it already holds a
    // dot, so a second call adds nothing. For example "Payroll" with delimiter 2 becomes
    // "Payroll.txt", and "Payroll.dat" stays as it is.
    if (settings.payrollFile.trimmed().isEmpty() || !settings.createExport
        || settings.payrollFile.contains(QLatin1Char('.')))
        return;
    settings.payrollFile += settings.fileDelimiter.trimmed().toInt() == 1 ? QStringLiteral(".csv")
                                                                          : QStringLiteral(".txt");
}

QString exportFilePath(const QString& folder, const QString& name)
{
    // Only one leading separator is dropped: "\Pay.txt" joins as "Pay.txt".
    const bool leadingSeparator = name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/'));
    return joinPath(folder, leadingSeparator ? name.mid(1) : name);
}

ExportTarget chooseExportTarget(const PayrollSettings& settings)
{
    const QString deductionsCsv = joinPath(settings.exportFolder(), QStringLiteral("Deductions.csv"));
    // The delimiter setting applies only to a named file; without one the comma stands.
    const QString chosenDelimiter = !settings.payrollFile.trimmed().isEmpty() && settings.createExport
        ? delimiterFor(settings.fileDelimiter)
        : QStringLiteral(",");
    const QString namedFile = exportFilePath(settings.exportFolder(), settings.payrollFile);
    // A run that must export but has no file name set writes to "Deductions.csv" with
    // commas rather than losing its lines.
    const ExportTarget named = settings.payrollFile.trimmed().isEmpty()
        ? ExportTarget{deductionsCsv, QStringLiteral(",")}
        : ExportTarget{namedFile, chosenDelimiter};

    // The checks run in this order. KC always writes Deductions.csv, or no file when not
    // exporting. Next, a summarized export goes to the named file. Kronos without summarizing
    // writes Deductions.csv with commas even when createExport is false. Next, any other export
    // goes to the named file. Everything else gets an empty target.
    if (settings.format == QLatin1String("KC"))
        return settings.createExport ? ExportTarget{deductionsCsv, chosenDelimiter} : ExportTarget{};
    if (settings.summarizeEmployee && settings.createExport)
        return named;
    if (settings.format == QLatin1String("Kronos") && !settings.summarizeEmployee)
        return {deductionsCsv, QStringLiteral(",")};
    if (!settings.summarizeEmployee && settings.createExport)
        return named;
    return {};
}

QString exportField(const QString& value, const QString& delimiter)
{
    // An empty delimiter never triggers quoting by itself.
    const bool needsQuotes = (!delimiter.isEmpty() && value.contains(delimiter))
        || value.contains(QLatin1Char('"')) || value.contains(QLatin1Char('\n'))
        || value.contains(QLatin1Char('\r'));
    if (!needsQuotes)
        return value;
    QString quoted = value;
    // For example, the value 5"x is written as "5""x".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString joinExportFields(const QStringList& fields, const QString& delimiter)
{
    QStringList written;
    written.reserve(fields.size());
    for (const QString& field : fields)
        written.append(exportField(field, delimiter));
    return written.join(delimiter);
}

QString detailedExportLine(const Deduction& deduction, const QString& delimiter)
{
    // The fields are the trimmed employee number, the date text plus a space and the 24-hour time,
    // and the amount with two decimals. Each field is quoted only if it needs it.
    return joinExportFields({deduction.employeeNumber.trimmed(),
                             deduction.dateText + QLatin1Char(' ') + saleTime24(deduction.time),
                             deduction.amount.format0_00()},
                            delimiter);
}

} // namespace zol
