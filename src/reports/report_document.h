#pragma once

#include "reports/report_row.h"
#include "reports/report_row_store.h"

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

namespace zol {

// Page margins in twips (1440 to the inch).
struct TwipMargins {
    int left = 1080;
    int top = 1080;
    int right = 1080;
    int bottom = 1080;
};

// A report as the report builders make it: a title block and a column heading that start
// every page, the body rows, and running texts above and below each page. Texts only;
// laying it out into pages and painting them is the report painter's business.
//
// Every row is a report-row text ("<2000|^1500;cell|cell", see report_row.h). The running
// texts have three parts "left|centre|right"; "%d" in them becomes the page number.
class ReportDocument {
public:
    // The title block (company, title, subtitle, range...), printed bold.
    void addTitleRow(const QString& row);
    void setTitleRows(const QStringList& rows);
    // The column heading row, repeated under the title block on every page; empty for none.
    void setColumnHeading(const QString& row);
    // Appends one body row.
    void AddReportRow(const QString& row);
    void setPageHeader(const QString& threeParts) { pageHeader_ = threeParts; }
    void setPageFooter(const QString& threeParts) { pageFooter_ = threeParts; }
    // Forgets every row and running text; the page and font settings stay.
    void clear();

    const QList<ReportRow>& titleRows() const { return titleRows_; }
    const ReportRow* columnHeading() const { return hasHeading_ ? &heading_ : nullptr; }
    // The body rows as added, in UTF-8; each is parsed where it is laid out, so a report
    // of a million rows holds only their texts, compactly.
    const ReportRowStore& bodyRows() const { return bodyRows_; }
    const QString& pageHeader() const { return pageHeader_; }
    const QString& pageFooter() const { return pageFooter_; }

    QString fontName = QStringLiteral("Arial");
    double fontSize = 10.0;        // points: body rows, heading and running texts
    double titleFontSize = 10.0;   // points: the title block
    QPageSize pageSize = QPageSize(QPageSize::Letter);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    TwipMargins margins;

private:
    QList<ReportRow> titleRows_;
    ReportRow heading_;
    bool hasHeading_ = false;
    ReportRowStore bodyRows_;
    QString pageHeader_;
    QString pageFooter_;
};

// "left|centre|right" split into exactly three parts; "%d" in each replaced by pageNumber.
// Missing parts are empty; a "|" beyond the second stays in the right part.
QStringList runningTextParts(const QString& threeParts, int pageNumber);

} // namespace zol
