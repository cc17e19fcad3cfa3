/*
 * Checks that paintReportPage draws ink where layoutReport placed each text, and that
 * paintFindHighlight marks a found box. The test draws at the scale of a 96-dpi screen into a
 * white image. It then scans the twip boxes from the layout, converted to pixels, for dark pixels.
 */
#include "reports/report_document.h"
#include "reports/report_layout.h"
#include "reports/report_painter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace zol;

namespace {

// Converts twips to pixels, at 1440 twips per inch. For example, 1440 twips becomes 96 pixels.
constexpr qreal kScale = 96.0 / 1440.0;   // a 96-dpi screen at 100%

bool hasInk(const QImage& image, const QRectF& twips)
{
    // Scales the twip box to pixels and rounds it outward to whole pixels. It is then clipped to
    // the image so the scan never reads outside it.
    const QRect area = QRectF(twips.topLeft() * kScale, twips.size() * kScale).toAlignedRect() & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                return true;
    return false;
}

} // namespace

// The preview paints a page at a scale; the ink must land where the layout (and so find)
// says the texts are.
TEST(ReportPainter, PaintsTextsWhereTheLayoutPutsThem)
{
    ReportDocument doc;
    doc.setColumnHeading(QStringLiteral("<2000|>1500;Employee#|Amount"));
    doc.AddReportRow(QStringLiteral("<2000|>1500;E0001|12.50"));
    doc.setPageFooter(QStringLiteral("left|Page %d|right"));
    const ReportLayout layout = layoutReport(doc);

    QImage image((layout.paper * kScale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintReportPage(painter, layout, 0, kScale);
    painter.end();

    for (const LaidOutText& text : layout.pages[0].texts)
        EXPECT_TRUE(hasInk(image, text.box)) << text.text.toStdString();
    // A one-row document leaves this block of paper, from 3000 to 9000 twips across and 6000 to
    // 10000 down, blank.
    const QRectF middleOfThePage(3000, 6000, 6000, 4000);
    EXPECT_FALSE(hasInk(image, middleOfThePage));

    const auto hit = findInReport(layout, QStringLiteral("12.50"));
    ASSERT_TRUE(hit);
    QImage marked(image.size(), QImage::Format_RGB32);
    marked.fill(Qt::white);
    QPainter highlighter(&marked);
    paintFindHighlight(highlighter, hit->box, kScale);
    highlighter.end();
    // The box is widened by 40 twips, about three pixels at this scale, before looking for the
    // highlight.
    EXPECT_TRUE(hasInk(marked, hit->box.adjusted(-40, -40, 40, 40)));
    EXPECT_FALSE(hasInk(marked, middleOfThePage));
}
