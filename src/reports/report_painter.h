#pragma once

#include <QString>

class QPainter;
class QRectF;
class QPagedPaintDevice;

namespace zol {

class ReportDocument;
struct ReportLayout;

// The one print path: the preview, the printer and the PDF all paint laid-out pages here.

// Paints one page (0-based) with the painter's origin at the paper's top-left corner and
// pixelsPerTwip device pixels to a twip (a 96-dpi screen at 100% is 96 / 1440). Pages
// outside the layout paint nothing.
void paintReportPage(QPainter& painter, const ReportLayout& layout, int page, qreal pixelsPerTwip);

// Draws the box around a find hit (twips, as the find gives it) on a page painted as above.
void paintFindHighlight(QPainter& painter, const QRectF& box, qreal pixelsPerTwip);

// Lays the document out and paints pages first..last (0-based; last -1 means to the end)
// onto a printer or PDF writer, one device page per report page, in the document's paper
// size and orientation. Empty on success, else why it failed.
QString paintReport(const ReportDocument& document, QPagedPaintDevice& device, int first = 0, int last = -1);

} // namespace zol
