#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace zol {

class Database;
struct PayrollContext;

// The decisions of the report specifications window, kept out of the window so that they
// can be called and tested without one.

// The report file the window reads on load and writes on Accept.
inline const QString kPayrollReportFile = QStringLiteral("PayRollExport.RSF");
// The marker of a store in which nothing has been deducted yet.
inline const QString kNoInvoice = QStringLiteral("0000000");

// The delimiter list, in list order; the list index is what "FileDelimiter" keeps.
enum DelimiterItem : int { PipeItem = 0, CommaItem = 1, TabItem = 2 };
QStringList delimiterItems();
// The list index a "FileDelimiter" setting selects on load: 0, 1 or 2, else -1 (none).
int delimiterItemFor(const QString& fileDelimiter);

// The export file name as the window checks it, and the extension a renamed old file keeps.
struct ExportName {
    QString fileName;   // the name, with ".txt" / ".csv" added when it had no "."
    QString extension;  // what was added, or the last four characters of a name with a "."
};
// A name without "." gets ".txt" for the pipe and TAB items, ".csv" for the comma item and
// nothing when no item is selected.
ExportName exportName(const QString& name, int delimiterIndex);

// What an existing export file is to become: the answers of the file-exists window.
enum FileExistAnswer : int { CancelAnswer = -1, OverwriteAnswer = 0, RenameAnswer = 1, AddAnswer = 2 };

// The name an existing export file is renamed to: the full path cut before its first ".",
// today as "MMMDD" (English month, as the suite writes it on every system), then the
// extension (Ded.txt on 5 March becomes DedMar05.txt). The cut is made in the full path, so
// a folder with a "." in its name is cut there.
QString renamedExportFile(const QString& fullPath, const QString& extension, const QDate& today);

struct ExistingFileResult {
    bool goOn = true;   // false: cancelled, or the file system refused (error set)
    QString error;
};
// Carries out the answer on the existing file at fullPath: overwrite deletes it, rename
// renames it (see renamedExportFile), add leaves it, cancel stops.
ExistingFileResult actOnExistingFile(int answer, const QString& fullPath, const QString& extension,
                                     const QDate& today);

// The last-invoice marker for a store where nothing has been deducted yet: the invoice of
// the last sale on or before startDate in key 1 order (SaleDate, SALEID), else of the first
// sale of the table, else kNoInvoice. Empty, with the reason in *error, when a read failed.
QString markerFromStartDate(Database& db, const QDate& startDate, QString* error);

// What the user chose in the window.
struct ReportSpecChoices {
    QDate startDate;
    QDate endDate;
    bool startDateOffered = true;   // the start date is shown and counts
    bool createExport = false;      // "Create Export File"
    bool summarize = false;         // "Summarize Charges for each employee"
    int delimiterIndex = -1;        // the list index, -1 when nothing is selected
    QString folder;                 // the export folder
    QString fileName;               // the export file name
};

// Why the choices cannot be accepted as they are (a start after the end, no file name for
// an export), or empty. Checked before anything is changed.
QString choicesProblem(const ReportSpecChoices& choices);

struct AcceptSteps {
    // Asks what to do with the existing export file at the path; a FileExistAnswer.
    std::function<int(const QString& path)> askFileExists;
    // The deduction run and its report, started once everything is saved.
    std::function<void()> runReport;
};

enum class AcceptOutcome {
    Ran,            // saved and run
    Stopped,        // refused or failed; what was said is all there is to do
    FileNameAgain,  // the existing file's question was cancelled: back to the file name
};

// Accept: settles the export folder and file, the last-invoice marker, writes the report
// file and the payroll settings, and runs the report. Nothing is saved nor run when a step
// stops, and the marker is as it was.
AcceptOutcome acceptReportSpecs(PayrollContext& state, const ReportSpecChoices& choices,
                                const AcceptSteps& steps, const QDate& today = QDate::currentDate());

// The company's date order (USEurope "E": day first); false without a database.
bool companyDayFirst(PayrollContext& state);

} // namespace zol
