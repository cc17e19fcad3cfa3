/*
 * Paints one report page at a zoom. The widget's fixed size is the paper, converted from twips to
 * pixels, plus a grey margin on each side, and setZoom refits that size, so a scroll area around
 * the widget follows the zoom. setPage, setZoom and setHighlight only store their value and ask
 * for a repaint. paintEvent draws the backdrop, a shadow and the white sheet, then moves the
 * painter to the sheet's corner and hands it to the report painter.
 */
#include "reports/ui/report_page_view.h"

#include "reports/report_painter.h"

#include <QPaintEvent>
#include <QPainter>

namespace zol {

ReportPageView::ReportPageView(const ReportLayout& layout, QWidget* parent) : QWidget(parent), layout_(layout)
{
    // paintEvent fills the whole exposed rectangle itself, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    fitSize();
}

void ReportPageView::setPage(int page)
{
    if (page == page_)
        return;
    page_ = page;
    update();
}

void ReportPageView::setZoom(double zoom)
{
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    fitSize();
    update();
    Q_EMIT zoomChanged(zoom_);
}

void ReportPageView::setHighlight(const std::optional<ReportHit>& hit)
{
    highlight_ = hit;
    update();
}

qreal ReportPageView::pixelsPerTwip() const
{
    // A page has 1440 twips to the inch, so at 96 dpi and zoom 100 this is 96/1440, about 0.067
    // pixels per twip, and at zoom 150 it is 0.1.
    return logicalDpiX() / 1440.0 * zoom_ / 100.0;
}

QRect ReportPageView::widgetRect(const QRectF& twips) const
{
    const qreal scale = pixelsPerTwip();
    // Rounds outward to whole pixels so the box is fully covered, then shifts by the margin, where
    // paintEvent places the sheet.
    return QRectF(twips.topLeft() * scale, twips.size() * scale).toAlignedRect().translated(kMargin, kMargin);
}

void ReportPageView::fitSize()
{
    // For example, a sheet 12240 twips wide at 96 dpi and zoom 100 is 816 pixels, or 840 with the
    // margins.
    const QSize sheet = (layout_.paper * pixelsPerTwip()).toSize();
    setFixedSize(sheet + QSize(2 * kMargin, 2 * kMargin));
}

void ReportPageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
    const qreal scale = pixelsPerTwip();
    const QRectF sheet(kMargin, kMargin, layout_.paper.width() * scale, layout_.paper.height() * scale);
    // The shadow sits 3 pixels down and right, and the sheet painted over it leaves only its edge
    // showing.
    painter.fillRect(sheet.translated(3, 3), QColor(0x50, 0x50, 0x50));
    painter.fillRect(sheet, Qt::white);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.translate(sheet.topLeft());
    paintReportPage(painter, layout_, page_, scale);
    // A hit on another page is kept but not drawn until that page is shown.
    if (highlight_ && highlight_->page == page_)
        paintFindHighlight(painter, highlight_->box, scale);
}

} // namespace zol
