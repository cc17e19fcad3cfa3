#pragma once

#include "reports/report_layout.h"

#include <QWidget>
#include <optional>

namespace zol {

// One laid-out page on screen at a zoom, painted by the report painter like the printer and
// the PDF, with the last find hit marked when it is on this page.
class ReportPageView : public QWidget {
    Q_OBJECT
public:
    explicit ReportPageView(const ReportLayout& layout, QWidget* parent = nullptr);

    int page() const { return page_; }   // 0-based
    void setPage(int page);
    double zoom() const { return zoom_; }   // percent
    void setZoom(double zoom);
    void setHighlight(const std::optional<ReportHit>& hit);

    // Device pixels to a twip at the zoom.
    qreal pixelsPerTwip() const;
    // Where a box of the page (twips) lies in the widget.
    QRect widgetRect(const QRectF& twips) const;

    // The grey margin around the sheet, in pixels.
    static constexpr int kMargin = 12;

Q_SIGNALS:
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitSize();

    const ReportLayout& layout_;
    int page_ = 0;
    double zoom_ = 100;
    std::optional<ReportHit> highlight_;
};

} // namespace zol
