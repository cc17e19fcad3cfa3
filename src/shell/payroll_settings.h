#pragma once

#include <QString>

namespace zol {

struct ProgramState;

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
};

// Reads the section into state.payroll; always true.
bool ReadPayrollSettings(ProgramState& state);
// Writes the keys this program owns back to ZOL.INI; false when nothing could be written.
bool SavePayrollSettings(ProgramState& state);

} // namespace zol
