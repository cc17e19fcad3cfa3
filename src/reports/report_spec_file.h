#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace zol {

struct ReportsContext;
struct ReportSpec;

// The report specification file: one CR LF line of tagged values in the program folder
// ("PayRollExport.RSF" for the deduction report), kept between runs.

// Reads the file into state.reportSpec. False when there is no such file (or it cannot be
// read): nothing is changed then. Company comes from the heading company name, not the
// file; a start date already set stays; an unset end date (and an unset start date the file
// does not give) becomes yesterday. dayFirst is the company's date order.
bool ReadReportSpecFile(ReportsContext& state, const QString& fileName, bool dayFirst = false,
                        const QDate& today = QDate::currentDate());

// Writes state.reportSpec to the file, replacing it, and sets StartKey and EndKey. When the
// program folder cannot be written the file goes to the per-user application folder, where
// reading looks first. False, with the reason in *error, when it could not be written.
bool WriteReportSpecFile(ReportsContext& state, const QString& fileName, bool dayFirst = false,
                         QString* error = nullptr);

// The one line the file holds, from the given values.
QString ReportSpecLine(const ReportSpec& spec);

// The running text of every page: left the title, centre "Page %d" (the page number is put
// in when the page is laid out), right today's date and the time as "h:mm AM/PM".
QString PageHeaderText(const ReportSpec& spec, bool dayFirst = false,
                       const QDateTime& now = QDateTime::currentDateTime());

} // namespace zol
