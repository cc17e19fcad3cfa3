#pragma once

#include <QString>
#include <optional>

namespace zol {

struct PayrollContext;

// The PAYROLL section of ZOL.INI, held for the whole run.
struct PayrollSettings {
    QString lastInvoice;        // "Last Invoice in Export Range": the last-invoice marker
    QString format;             // "PayRoll Format": "Kronos", "KC", "CRS", ...
    QString storeDescription;   // "PayRoll Store Description": the pay code ("D" when blank)
    QString fileDelimiter;      // "FileDelimiter": "0" "|", "1" ",", "2" TAB
    bool summarizeEmployee = false; // "SummarizeEmployee"
    bool createExport = false;      // "CreateExport"
    QString exportPath;         // "PayRoll Export Path" (the data path when empty)
    QString payrollFile;        // "PayRollFile"
    QString dataFolder;         // where a relative export path starts (the data path)

    // The export folder as a full path: a relative "PayRoll Export Path" is taken from the
    // data folder, never from the working folder of whoever started the job.
    QString exportFolder() const;
};

// Reads the section of <data path>/ZOL.INI into state.payroll; always true (an unusable
// file is reported and the defaults are kept).
bool ReadPayrollSettings(PayrollContext& state);
// Writes the keys this program owns back to ZOL.INI. False, after telling the user, when the
// file could not be bound or a write failed (a read-only file, say): callers that must not
// go on without the saved marker stop on false.
bool SavePayrollSettings(PayrollContext& state);
// The last-invoice marker as ZOL.INI holds it now (another run may have moved it since the
// settings were read); nullopt, with the reason in `error`, when the file cannot be read
// (never a blank marker, which would take every charge again).
std::optional<QString> ReadSavedMarker(const PayrollContext& state, QString& error);

} // namespace zol
