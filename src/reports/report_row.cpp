/*
 * Turns one row text into matching lists of columns and cells. parseReportRow splits at the first
 * ";", uses looksLikeFormat to decide whether the text before it is a column format, parses each
 * "|" entry of that format with parseColumn, splits the rest into cells at "|", then pads
 * whichever list is shorter so the two end up the same length.
 */
#include "reports/report_row.h"

namespace zol {

namespace {

// An optional leading sign sets the alignment; whatever is left, trimmed, must read wholly as a
// number, or the width stays 0. For example ">1500" gives Right and 1500, "^12x" gives Centre and
// 0, and "200000" is cut to 144000.
ReportColumn parseColumn(QStringView entry)
{
    ReportColumn column;
    entry = entry.trimmed();
    if (!entry.isEmpty()) {
        const QChar sign = entry.front();
        if (sign == u'<' || sign == u'^' || sign == u'>') {
            column.align = sign == u'<' ? CellAlign::Left
                           : sign == u'^' ? CellAlign::Centre
                                          : CellAlign::Right;
            entry = entry.mid(1).trimmed();
        }
    }
    bool ok = false;
    const qlonglong width = entry.toLongLong(&ok);
    if (ok && width > 0)
        column.width = static_cast<int>(std::min<qlonglong>(width, kMaxColumnTwips));
    return column;
}

// A format entry starts with an alignment sign or a width digit; text before a ";" that
// does not look like that is a cell of its own ("Note; see below").
bool looksLikeFormat(const QString& format)
{
    // Empty entries are skipped, so a format such as "||" still counts as one.
    for (QStringView entry : QStringView(format).split(u'|')) {
        entry = entry.trimmed();
        if (entry.isEmpty())
            continue;
        const QChar c = entry.front();
        if (c != u'<' && c != u'^' && c != u'>' && !(c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

} // namespace

ReportRow parseReportRow(const QString& text)
{
    ReportRow row;
    // Only the first ";" can split; any later ";" stays inside the cells. "Note; see below" fails
    // the format test on "N", so it becomes a single cell.
    qsizetype split = text.indexOf(u';');
    if (split >= 0 && !looksLikeFormat(text.left(split)))
        split = -1;
    const QString format = split < 0 ? QString() : text.left(split);
    const QString cells = split < 0 ? text : text.mid(split + 1);

    if (!format.trimmed().isEmpty()) {
        for (QStringView entry : QStringView(format).split(u'|'))
            row.columns.append(parseColumn(entry));
    }
    // Splitting always yields at least one cell, even from empty text, so every row has at least
    // one column.
    row.cells = cells.split(u'|');
    // For example "<2000|>1500;A" gives two columns and the cells "A" and "".
    while (row.cells.size() < row.columns.size())
        row.cells.append(QString());
    while (row.columns.size() < row.cells.size())
        row.columns.append(ReportColumn{});
    return row;
}

} // namespace zol
