/*
 * Turns a payroll format's layout lines into a list of columns, collecting a warning for each line
 * it cannot read. It also builds the heading row for those columns: a format part and a heading
 * part joined by ';'.
 */
#include "payroll/custom_layout.h"

#include "platform/paths.h"

#include <algorithm>

namespace zol {

QString customLayoutPath(const QString& dataPath, const QString& format)
{
    return joinPath(dataPath, format + QStringLiteral(".prl"));
}

CustomLayout parseCustomLayout(const QStringList& lines, int namesColumnCount)
{
    CustomLayout layout;
    if (lines.size() < 3) {
        layout.warnings << QStringLiteral("the layout file has fewer than three lines");
        return layout;
    }
    bool countOk = false;
    // The stored number is one less than the count, so "4" means five column lines, lines[3] to
    // lines[7].
    const int count = lines[2].trimmed().toInt(&countOk) + 1;
    if (!countOk)
        layout.warnings << QStringLiteral("line 3 does not hold the number of columns");
    const qsizetype firstColumnLine = 3;
    // With 20 lines and "4", endOfColumns is min(20, 3 + 5) = 8. A count below -1 clamps to 0
    // column lines.
    const qsizetype endOfColumns = countOk ? std::min<qsizetype>(lines.size(), firstColumnLine + std::max(count, 0))
                                           : lines.size();
    bool payCode = false;
    // The loop runs to the end of the file, not to endOfColumns, so "Store Desc = True" is found
    // even after the column lines.
    for (qsizetype i = firstColumnLine; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.trimmed() == QLatin1String("Store Desc = True")) {
            payCode = true;
            continue;
        }
        if (i >= endOfColumns || line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        bool codeOk = false;
        const int code = fields.size() >= 2 ? fields[1].trimmed().toInt(&codeOk) : 0;
        // Accepts -2 or 0 to namesColumnCount - 1. A line with no tab reads as a bad code, and the
        // warning gives its 1-based line number.
        if (!codeOk || (code < 0 && code != -2) || code >= namesColumnCount) {
            layout.warnings << QStringLiteral("line %1 is not heading TAB column code: %2").arg(i + 1).arg(line);
            continue;
        }
        // The code is checked first, so a "Balance" line with a bad code still gives a warning.
        if (fields[0] == QLatin1String("Balance"))
            continue;
        CustomColumn column;
        column.heading = fields[0];
        column.kind = code == -2 ? CustomColumn::Kind::AdditionalInfo : CustomColumn::Kind::NamesColumn;
        column.namesColumn = code;
        layout.columns << column;
    }
    // Added once and always last, however many times the line appears.
    if (payCode)
        layout.columns << CustomColumn{CustomColumn::Kind::PayCode, QStringLiteral("Store Desc "), -1};
    return layout;
}

QString customHeadingRow(const CustomLayout& layout, bool summarized)
{
    QStringList formats;
    QStringList headings;
    for (const CustomColumn& column : layout.columns) {
        formats << QStringLiteral("^2000");
        headings << column.heading;
    }
    if (summarized) {
        formats << QStringLiteral("^1500");
        headings << QStringLiteral("Amount");
    } else {
        formats << QStringLiteral("^1500") << QStringLiteral("^1500");
        headings << QStringLiteral("Date") << QStringLiteral("Amount");
    }
    // Two columns, summarized, give "^2000|^2000|^1500;A|B|Amount".
    return formats.join(QLatin1Char('|')) + QLatin1Char(';') + headings.join(QLatin1Char('|'));
}

} // namespace zol
