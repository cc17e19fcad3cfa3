#pragma once

#include <QString>
#include <QStringList>

namespace zol {

// The current report's specification: what the report specifications window chose, what
// the report file keeps between runs, and what the page heading prints. Dates are held as
// the text the user sees; StartKey and EndKey are their "yyyymmdd" forms, set by every
// write of the report file, and the run selects by them.
struct ReportSpec {
    QString Id;
    QString Company;
    QString Title;
    QString Subtitle;
    QString StartDate;
    QString EndDate;
    short DateCount = 0;    // how many dates the report takes (0, 1 or 2)
    QString Spec3Label;
    QString Spec3;
    QString Spec4Label;
    QString Spec4;
    bool Priors = false;
    QString Reg;
    QString FileName;
    QString StartKey;       // "yyyymmdd"
    QString EndKey;         // "yyyymmdd"
};

// The title block every page of a report starts with, as report rows: company, title,
// subtitle, the date range and two blank rows.
QStringList TitleBlockRows(const ReportSpec& spec);

} // namespace zol
