/*
 * Collects a report's rows: title and heading rows are parsed when they are set, while body rows
 * are stored as given. runningTextParts splits a header or footer text into its three parts and
 * fills in the page number.
 */
#include "reports/report_document.h"

namespace zol {

void ReportDocument::addTitleRow(const QString& row) { titleRows_.append(parseReportRow(row)); }

void ReportDocument::setTitleRows(const QStringList& rows)
{
    titleRows_.clear();
    for (const QString& row : rows)
        addTitleRow(row);
}

void ReportDocument::setColumnHeading(const QString& row)
{
    hasHeading_ = !row.isEmpty();
    heading_ = hasHeading_ ? parseReportRow(row) : ReportRow{};
}

void ReportDocument::AddReportRow(const QString& row) { bodyRows_.append(row); }

void ReportDocument::clear()
{
    titleRows_.clear();
    // Resetting through setColumnHeading clears both the heading row and its flag together.
    setColumnHeading(QString());
    bodyRows_.clear();
    pageHeader_.clear();
    pageFooter_.clear();
}

QStringList runningTextParts(const QString& threeParts, int pageNumber)
{
    QStringList parts;
    const qsizetype first = threeParts.indexOf(u'|');
    const qsizetype second = first < 0 ? -1 : threeParts.indexOf(u'|', first + 1);
    // Example: "A|B" gives "A", "B", ""; "A|B|C|D" gives "A", "B", "C|D"; "Page %d" on page 4
    // gives "Page 4", "", "".
    if (first < 0)
        parts = {threeParts, QString(), QString()};
    else if (second < 0)
        parts = {threeParts.left(first), threeParts.mid(first + 1), QString()};
    else
        parts = {threeParts.left(first), threeParts.mid(first + 1, second - first - 1),
                 threeParts.mid(second + 1)};
    const QString number = QString::number(pageNumber);
    for (QString& part : parts)
        part.replace(QStringLiteral("%d"), number);
    return parts;
}

} // namespace zol
