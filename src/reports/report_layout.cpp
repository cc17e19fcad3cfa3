#include "reports/report_layout.h"

#include "reports/report_document.h"

#include <QFontMetricsF>

#include <algorithm>

namespace zol {

namespace {

constexpr qreal kTwipsPerPoint = 20.0;
constexpr qreal kCellPadding = 60.0;    // left and right inside every cell
constexpr qreal kRowPadding = 15.0;     // above and below every row
constexpr qreal kHeadingGap = 60.0;     // between the column heading's rule and the body
constexpr qreal kRunningGap = 240.0;    // the least room between running text parts

QFont twipFont(const QString& family, double points, bool bold)
{
    QFont font(family);
    font.setPixelSize(std::max(1, qRound(points * kTwipsPerPoint)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

// Breaks text into lines no wider than width: at blanks where it can, inside a word where
// a word alone is too wide. Text that fits stays exactly as it is. Every word, and every
// character of a word that must be split, is measured once and the widths are added up,
// so a long cell (a column heading of a .prl layout, say) costs its length once, not its
// length times the length of a line.
QStringList wrapText(const QString& text, const QFontMetricsF& metrics, qreal width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return {text};
    QStringList lines;
    QString line;
    qreal lineWidth = 0;
    const auto endLine = [&] {
        if (!line.isEmpty())
            lines.append(line);
        line.clear();
        lineWidth = 0;
    };
    const qreal blank = metrics.horizontalAdvance(u' ');
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const qreal wordWidth = metrics.horizontalAdvance(word);
        if (!line.isEmpty() && lineWidth + blank + wordWidth <= width) {
            line += u' ' + word;
            lineWidth += blank + wordWidth;
            continue;
        }
        endLine();
        if (wordWidth <= width) {
            line = word;
            lineWidth = wordWidth;
            continue;
        }
        for (QChar c : word) {
            const qreal charWidth = metrics.horizontalAdvance(c);
            if (!line.isEmpty() && lineWidth + charWidth > width)
                endLine();
            line += c;
            lineWidth += charWidth;
        }
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines.append(line);
    return lines;
}

struct PlacedRow {
    QList<LaidOutText> texts;
    qreal height = 0;
    qreal width = 0;
};

PlacedRow placeRow(const ReportRow& row, const QFont& font, qreal left, qreal top, qreal available)
{
    const QFontMetricsF metrics(font);
    const qreal lineHeight = metrics.lineSpacing();
    QList<qreal> widths;
    qreal total = 0;
    for (qsizetype i = 0; i < row.columns.size(); ++i) {
        const int asked = row.columns[i].width;
        const qreal w = asked > 0 ? asked : metrics.horizontalAdvance(row.cells[i]) + 2 * kCellPadding;
        widths.append(w);
        total += w;
    }
    const qreal narrowing = total > available && total > 0 ? available / total : 1.0;

    PlacedRow placed;
    qreal x = left;
    int lines = 1;
    for (qsizetype i = 0; i < row.columns.size(); ++i) {
        const qreal columnWidth = widths[i] * narrowing;
        const qreal inner = std::max<qreal>(1.0, columnWidth - 2 * kCellPadding);
        const QStringList cellLines = wrapText(row.cells[i], metrics, inner);
        lines = std::max(lines, static_cast<int>(cellLines.size()));
        for (qsizetype n = 0; n < cellLines.size(); ++n) {
            const QString& text = cellLines[n];
            if (text.trimmed().isEmpty())
                continue;
            const qreal w = metrics.horizontalAdvance(text);
            qreal textLeft = x + kCellPadding;
            if (row.columns[i].align == CellAlign::Centre)
                textLeft = x + (columnWidth - w) / 2;
            else if (row.columns[i].align == CellAlign::Right)
                textLeft = x + columnWidth - kCellPadding - w;
            const qreal lineTop = top + kRowPadding + n * lineHeight;
            placed.texts.append({text, QRectF(textLeft, lineTop, w, lineHeight),
                                 lineTop + metrics.ascent(), font});
        }
        x += columnWidth;
    }
    placed.width = x - left;
    placed.height = lines * lineHeight + 2 * kRowPadding;
    return placed;
}

// The three running text parts in one band: left, centred on the page body, right. The
// outer parts are shortened with "..." rather than run into the centre.
void placeRunningText(LaidOutPage& page, const QString& threeParts, int pageNumber, const QFont& font,
                      qreal left, qreal width, qreal bandTop, qreal bandHeight)
{
    if (threeParts.isEmpty())
        return;
    const QFontMetricsF metrics(font);
    const QStringList parts = runningTextParts(threeParts, pageNumber);
    const qreal top = bandTop + (bandHeight - metrics.height()) / 2;
    const qreal centreWidth = metrics.horizontalAdvance(parts[1]);
    const qreal sideRoom = parts[1].isEmpty() ? width / 2 - kRunningGap / 2 : (width - centreWidth) / 2 - kRunningGap;
    for (int i = 0; i < 3; ++i) {
        const QString text = i == 1 ? parts[1] : metrics.elidedText(parts[i], Qt::ElideRight, std::max<qreal>(0, sideRoom));
        if (text.trimmed().isEmpty())
            continue;
        const qreal w = metrics.horizontalAdvance(text);
        const qreal x = i == 0 ? left : i == 1 ? left + (width - w) / 2 : left + width - w;
        page.texts.append({text, QRectF(x, top, w, metrics.height()), top + metrics.ascent(), font});
    }
}

} // namespace

QStringList ReportLayout::pageTexts(int page) const
{
    QStringList texts;
    if (page < 0 || page >= pageCount())
        return texts;
    for (const LaidOutText& t : pages[page].texts)
        texts.append(t.text);
    return texts;
}

QSizeF reportPaper(const ReportDocument& document)
{
    QSizeF paper = document.pageSize.size(QPageSize::Point) * kTwipsPerPoint;
    if (document.orientation == QPageLayout::Landscape)
        paper.transpose();
    return paper;
}

ReportLayout layoutReport(const ReportDocument& document)
{
    ReportLayout layout;
    layout.paper = reportPaper(document);
    layoutReportPages(document, [&layout](LaidOutPage&& page, int) {
        layout.pages.append(std::move(page));
        return true;
    });
    return layout;
}

void layoutReportPages(const ReportDocument& document, const std::function<bool(LaidOutPage&&, int)>& eachPage)
{
    const QSizeF paper = reportPaper(document);

    const TwipMargins& m = document.margins;
    const qreal left = m.left;
    const qreal top = m.top;
    const qreal width = std::max<qreal>(1.0, paper.width() - m.left - m.right);
    const qreal bottom = paper.height() - m.bottom;

    const QFont titleFont = twipFont(document.fontName, document.titleFontSize, true);
    const QFont headingFont = twipFont(document.fontName, document.fontSize, true);
    const QFont bodyFont = twipFont(document.fontName, document.fontSize, false);

    // The title block and the column heading are the same on every page: laid out once,
    // then only moved down to their place.
    QList<PlacedRow> titleBlock;
    for (const ReportRow& row : document.titleRows())
        titleBlock.append(placeRow(row, titleFont, left, 0, width));
    std::optional<PlacedRow> heading;
    if (const ReportRow* row = document.columnHeading())
        heading = placeRow(*row, headingFont, left, 0, width);
    const auto placeAt = [](LaidOutPage& page, const PlacedRow& placed, qreal y) {
        for (LaidOutText text : placed.texts) {
            text.box.translate(0, y);
            text.baseline += y;
            page.texts.append(text);
        }
        return y + placed.height;
    };

    // One page at a time: a report of thousands of pages is never held whole.
    LaidOutPage page;
    int number = 0;
    bool going = true;
    const auto startPage = [&]() {
        page = LaidOutPage{};
        ++number;
        placeRunningText(page, document.pageHeader(), number, bodyFont, left, width, 0, m.top);
        qreal y = top;
        for (const PlacedRow& placed : titleBlock)
            y = placeAt(page, placed, y);
        if (heading) {
            y = placeAt(page, *heading, y);
            page.rules.append(QLineF(left, y, left + heading->width, y));
            y += kHeadingGap;
        }
        return y;
    };
    const auto finishPage = [&]() {
        placeRunningText(page, document.pageFooter(), number, bodyFont, left, width, bottom, paper.height() - bottom);
        going = eachPage(std::move(page), number);
    };

    qreal y = startPage();
    bool pageHasBody = false;
    const ReportRowStore& rows = document.bodyRows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const PlacedRow placed = placeRow(parseReportRow(QString::fromUtf8(rows.at(i))), bodyFont, left, 0, width);
        // A row that does not fit goes to the next page, unless the page holds no body row
        // yet: a row taller than a whole page would otherwise never be placed.
        if (pageHasBody && y + placed.height > bottom) {
            finishPage();
            if (!going)
                return;
            y = startPage();
        }
        y = placeAt(page, placed, y);
        pageHasBody = true;
    }
    finishPage();
}

std::optional<ReportHit> findInReport(const ReportLayout& layout, const QString& what,
                                      Qt::CaseSensitivity sensitivity, const ReportFindPosition& from)
{
    if (what.isEmpty())
        return std::nullopt;
    for (int p = std::max(0, from.page); p < layout.pageCount(); ++p) {
        const QList<LaidOutText>& texts = layout.pages[p].texts;
        const int firstText = p == from.page ? std::max(0, from.text) : 0;
        for (int t = firstText; t < texts.size(); ++t) {
            const LaidOutText& item = texts[t];
            const int start = p == from.page && t == from.text ? std::max(0, from.offset) : 0;
            const qsizetype at = item.text.indexOf(what, start, sensitivity);
            if (at < 0)
                continue;
            const QFontMetricsF metrics(item.font);
            const qreal x0 = item.box.left() + metrics.horizontalAdvance(item.text.left(at));
            const qreal x1 = item.box.left() + metrics.horizontalAdvance(item.text.left(at + what.size()));
            ReportHit hit;
            hit.page = p;
            hit.box = QRectF(x0, item.box.top(), x1 - x0, item.box.height());
            hit.next = {p, t, static_cast<int>(at) + 1};
            return hit;
        }
    }
    return std::nullopt;
}

} // namespace zol
