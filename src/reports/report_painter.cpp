#include "reports/report_painter.h"

#include "reports/report_document.h"
#include "reports/report_layout.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

namespace zol {

namespace {
constexpr qreal kTwipsPerInch = 1440.0;
constexpr qreal kRuleTwips = 15.0;   // about a hairline at print resolutions
} // namespace

void paintReportPage(QPainter& painter, const ReportLayout& layout, int page, qreal pixelsPerTwip)
{
    if (page < 0 || page >= layout.pageCount())
        return;
    painter.save();
    painter.scale(pixelsPerTwip, pixelsPerTwip);
    painter.setPen(QPen(Qt::black, kRuleTwips));
    const LaidOutPage& laidOut = layout.pages[page];
    for (const QLineF& rule : laidOut.rules)
        painter.drawLine(rule);
    for (const LaidOutText& text : laidOut.texts) {
        painter.setFont(text.font);
        painter.drawText(QPointF(text.box.left(), text.baseline), text.text);
    }
    painter.restore();
}

void paintFindHighlight(QPainter& painter, const QRectF& box, qreal pixelsPerTwip)
{
    constexpr qreal kMargin = 30.0;
    painter.save();
    painter.scale(pixelsPerTwip, pixelsPerTwip);
    painter.setPen(QPen(QColor(0xd0, 0x20, 0x20), kRuleTwips * 2));
    painter.setBrush(QColor(0xff, 0xe0, 0x40, 0x60));
    painter.drawRect(box.adjusted(-kMargin, -kMargin, kMargin, kMargin));
    painter.restore();
}

QString paintReport(const ReportDocument& document, QPagedPaintDevice& device, int first, int last)
{
    const QPageLayout pageLayout(document.pageSize, document.orientation, QMarginsF(0, 0, 0, 0));
    device.setPageLayout(pageLayout);
    const ReportLayout layout = layoutReport(document);
    if (last < 0 || last >= layout.pageCount())
        last = layout.pageCount() - 1;
    first = std::max(0, first);
    if (first > last)
        return QStringLiteral("There is no page %1 in the report.").arg(first + 1);

    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("The report could not be started on the printer or file.");
    // A printer may keep margins of its own; the painter's origin is then the corner of its
    // printable area, not of the paper.
    const int dpi = device.logicalDpiX();
    const QRect paintRect = device.pageLayout().paintRectPixels(dpi);
    const QRect fullRect = device.pageLayout().fullRectPixels(dpi);
    const QPoint offset = paintRect.topLeft() - fullRect.topLeft();
    for (int page = first; page <= last; ++page) {
        if (page > first && !device.newPage()) {
            painter.end();
            return QStringLiteral("The report could not go on to page %1.").arg(page + 1);
        }
        painter.save();
        painter.translate(-offset);
        paintReportPage(painter, layout, page, dpi / kTwipsPerInch);
        painter.restore();
    }
    if (!painter.end())
        return QStringLiteral("The report could not be finished on the printer or file.");
    return QString();
}

} // namespace zol
