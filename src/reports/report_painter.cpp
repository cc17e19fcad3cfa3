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

namespace {

void paintLaidOutPage(QPainter& painter, const LaidOutPage& laidOut, qreal pixelsPerTwip)
{
    painter.save();
    painter.scale(pixelsPerTwip, pixelsPerTwip);
    painter.setPen(QPen(Qt::black, kRuleTwips));
    for (const QLineF& rule : laidOut.rules)
        painter.drawLine(rule);
    for (const LaidOutText& text : laidOut.texts) {
        painter.setFont(text.font);
        painter.drawText(QPointF(text.box.left(), text.baseline), text.text);
    }
    painter.restore();
}

} // namespace

void paintReportPage(QPainter& painter, const ReportLayout& layout, int page, qreal pixelsPerTwip)
{
    if (page >= 0 && page < layout.pageCount())
        paintLaidOutPage(painter, layout.pages[page], pixelsPerTwip);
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
    first = std::max(0, first);
    if (last >= 0 && first > last)
        return QStringLiteral("There is no page %1 in the report.").arg(first + 1);

    // Pages are laid out and painted one at a time, so a report of thousands of pages costs
    // the memory of one. The painter starts at the first page to be printed.
    QPainter painter;
    QString error;
    QPoint offset;
    qreal pixelsPerTwip = 0;
    layoutReportPages(document, [&](LaidOutPage&& laidOut, int number) {
        const int page = number - 1;
        if (page < first)
            return true;
        if (last >= 0 && page > last)
            return false;
        if (!painter.isActive()) {
            if (!painter.begin(&device)) {
                error = QStringLiteral("The report could not be started on the printer or file.");
                return false;
            }
            // A printer may keep margins of its own; the painter's origin is then the corner
            // of its printable area, not of the paper.
            const int dpi = device.logicalDpiX();
            offset = device.pageLayout().paintRectPixels(dpi).topLeft() - device.pageLayout().fullRectPixels(dpi).topLeft();
            pixelsPerTwip = dpi / kTwipsPerInch;
        } else if (!device.newPage()) {
            error = QStringLiteral("The report could not go on to page %1.").arg(page + 1);
            return false;
        }
        painter.save();
        painter.translate(-offset);
        paintLaidOutPage(painter, laidOut, pixelsPerTwip);
        painter.restore();
        return true;
    });
    if (!painter.isActive())
        return error.isEmpty() ? QStringLiteral("There is no page %1 in the report.").arg(first + 1) : error;
    if (!painter.end() && error.isEmpty())
        error = QStringLiteral("The report could not be finished on the printer or file.");
    return error;
}

} // namespace zol
