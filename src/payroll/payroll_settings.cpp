#include "payroll/payroll_settings.h"

#include "config/ini_services.h"
#include "config/profile_file.h"
#include "platform/paths.h"
#include "payroll/payroll_context.h"

#include <QDir>

namespace zol {

namespace {

const QString kSection = QStringLiteral("PAYROLL");
const QString kLastInvoice = QStringLiteral("Last Invoice in Export Range");
const QString kFormat = QStringLiteral("PayRoll Format");
const QString kStoreDescription = QStringLiteral("PayRoll Store Description");
const QString kFileDelimiter = QStringLiteral("FileDelimiter");
const QString kSummarize = QStringLiteral("SummarizeEmployee");
const QString kCreateExport = QStringLiteral("CreateExport");
const QString kExportPath = QStringLiteral("PayRoll Export Path");
const QString kPayrollFile = QStringLiteral("PayRollFile");

QString yesNo(bool value) { return value ? QStringLiteral("Y") : QStringLiteral("N"); }

void showUnusableFile(PayrollContext& state)
{
    state.dialogs->message(QStringLiteral("Unable to open ZOL Settings File, ZOL.INI."),
                           QStringLiteral("Error"), MessageIcon::Critical);
}

// Binds the settings file; shows the suite's message when it cannot be used.
bool bindSettingsFile(PayrollContext& state)
{
    clsINI_Services& ini = state.ini();
    ini.File_Name(joinPath(state.dataPath, QStringLiteral("ZOL.INI")));
    if (ini.FileOpen())
        return true;
    showUnusableFile(state);
    return false;
}

} // namespace

QString PayrollSettings::exportFolder() const
{
    if (exportPath.isEmpty())
        return dataFolder;
    if (QDir::isRelativePath(exportPath) && !dataFolder.isEmpty())
        return QDir::cleanPath(QDir(dataFolder).filePath(exportPath));
    return exportPath;
}

bool ReadPayrollSettings(PayrollContext& state)
{
    PayrollSettings& settings = state.payroll;
    settings = PayrollSettings();
    settings.dataFolder = state.dataPath;
    // Without a settings file the export folder is still the data folder, never the
    // working folder of whoever started the job.
    settings.exportPath = state.dataPath;
    if (!bindSettingsFile(state))
        return true;

    clsINI_Services& ini = state.ini();
    settings.lastInvoice = ini.getvalue(kSection, kLastInvoice);
    settings.format = ini.getvalue(kSection, kFormat, QStringLiteral("Kronos"));
    settings.storeDescription = ini.getvalue(kSection, kStoreDescription);
    settings.fileDelimiter = ini.getvalue(kSection, kFileDelimiter);
    settings.summarizeEmployee = ini.getvalue(kSection, kSummarize) == QLatin1String("Y");
    settings.createExport = ini.getvalue(kSection, kCreateExport) == QLatin1String("Y");
    const QString exportPath = ini.getvalue(kSection, kExportPath);
    if (!exportPath.isEmpty())
        settings.exportPath = exportPath;
    settings.payrollFile = ini.getvalue(kSection, kPayrollFile);

    // A missing key reads as "Kronos"; only a key present and empty gets here.
    if (settings.format.isEmpty())
        state.dialogs->message(QStringLiteral("Please select PayRoll Type in Configuration"));
    return true;
}

std::optional<QString> ReadSavedMarker(const PayrollContext& state, QString& error)
{
    const QString path = joinPath(state.dataPath, QStringLiteral("ZOL.INI"));
    if (!fileExists(path)) {
        error = QStringLiteral("%1 is missing").arg(path);
        return std::nullopt;
    }
    // The same 255-character read as every other key of the file.
    const ProfileRead read = readProfileString(kSection, kLastInvoice, QString(), 255, path);
    if (!read.error.isEmpty()) {
        error = read.error;
        return std::nullopt;
    }
    return read.buffer;
}

bool SavePayrollSettings(PayrollContext& state)
{
    if (!bindSettingsFile(state))
        return false;
    const PayrollSettings& settings = state.payroll;
    // "PayRoll Format" and "PayRoll Store Description" belong to the suite's configuration
    // and are never written here.
    const QList<QPair<QString, QString>> values = {
        {kLastInvoice, settings.lastInvoice},
        {kFileDelimiter, settings.fileDelimiter},
        {kSummarize, yesNo(settings.summarizeEmployee)},
        {kCreateExport, yesNo(settings.createExport)},
        {kExportPath, settings.exportPath},
        {kPayrollFile, settings.payrollFile},
    };
    if (const QString error = state.ini().WriteValues(kSection, values); !error.isEmpty()) {
        // The suite's message, then the reason, so the administrator can act on it.
        state.dialogs->message(QStringLiteral("Unable to open ZOL Settings File, ZOL.INI.\r") + error,
                               QStringLiteral("Error"), MessageIcon::Critical);
        return false;
    }
    return true;
}

} // namespace zol
