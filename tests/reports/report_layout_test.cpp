/*
 * Exercises layoutReport, which turns a ReportDocument of formatted rows into pages of positioned
 * texts and rules measured in twips. It also tests runningTextParts and findInReport, which work
 * on that layout. The helpers build a deduction report whose rows use the same column widths as
 * the heading, and textOf looks up a text by its exact content on one page. The tests cover page
 * breaks under a repeated heading, boxes that stay inside the paper and apart from each other,
 * column alignment, wrapping of long cells and headings, narrowing of rows that are too wide, and
 * running headers and footers. They also check that a search can resume from the previous hit.
 */
#include "reports/report_document.h"
#include "reports/report_layout.h"
#include "reports/report_spec.h"

#include <gtest/gtest.h>

using namespace zol;

namespace {

// Each entry before the ";" gives an alignment sign and a width in twips, and the cells follow
// after it. The five widths add up to 7500 twips, well inside the Letter width.
const QString kHeading = QStringLiteral("<2000|^1500|^1500|^1000|^1500;Employee#|Date|Time|Code|Amount");

QString deductionRow(int n)
{
    // The employee number is padded to four digits and the amount is ten times n. For example, n =
    // 7 gives "E0007" and "70.00".
    return QStringLiteral("<2000|^1500|^1500|^1000|>1500;E%1|03/01/2026|12:00:00 PM|D|%2.00")
        .arg(n, 4, 10, QLatin1Char('0'))
        .arg(n * 10);
}

ReportDocument deductionReport(int rows)
{
    ReportSpec spec;
    spec.Company = QStringLiteral("ACME Stores");
    spec.Title = QStringLiteral("Payroll Deductions");
    spec.StartDate = QStringLiteral("03/01/2026");
    spec.EndDate = QStringLiteral("03/09/2026");
    ReportDocument doc;
    // The title block adds the company, the title, the subtitle, the date range and two blank rows
    // above the heading.
    doc.setTitleRows(TitleBlockRows(spec));
    doc.setColumnHeading(kHeading);
    // The three parts go to the left, centre and right, and each page replaces %d with its own
    // number.
    doc.setPageFooter(QStringLiteral("Payroll Deductions|Page %d|03/09/2026 3:05 PM"));
    for (int n = 1; n <= rows; ++n)
        doc.AddReportRow(deductionRow(n));
    return doc;
}

// Returns the first text on the page that matches exactly, or nullptr if none does. The pointer
// points into page.texts, so it is only valid while that page exists.
const LaidOutText* textOf(const LaidOutPage& page, const QString& text)
{
    for (const LaidOutText& t : page.texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

// The whole sheet in twips, with its origin at the top-left corner. It is used to check that every
// box lies on the paper.
QRectF paperRect(const ReportLayout& layout) { return QRectF(QPointF(0, 0), layout.paper); }

} // namespace

TEST(ReportLayout, RowsSpillOntoANewPageUnderTheRepeatedHeading)
{
    const int rows = 80;
    const ReportLayout layout = layoutReport(deductionReport(rows));
    // Eighty rows plus the title block and heading need exactly one page break.
    ASSERT_EQ(layout.pageCount(), 2);
    // 8.5 by 11 inches at 1440 twips per inch.
    EXPECT_EQ(layout.paper, QSizeF(12240, 15840));   // Letter in twips

    QStringList bodyCells;
    for (int p = 0; p < layout.pageCount(); ++p) {
        SCOPED_TRACE(p);
        const QStringList texts = layout.pageTexts(p);
        for (const char* heading : {"ACME Stores", "Payroll Deductions", "03/01/2026 to 03/09/2026", "Employee#", "Amount"})
            EXPECT_TRUE(texts.contains(QString::fromLatin1(heading))) << heading;
        EXPECT_TRUE(texts.contains(QStringLiteral("Page %1").arg(p + 1)));
        // Each page is expected to carry exactly one rule.
        EXPECT_EQ(layout.pages[p].rules.size(), 1);
        // Any text starting with "E", apart from the heading's "Employee#", is a row's first cell.
        // Collecting them across pages shows whether the break lost or repeated a row.
        for (const QString& t : texts)
            if (t.startsWith(u'E') && t != QStringLiteral("Employee#"))
                bodyCells.append(t);
    }
    // every row once, in order, none lost at the break
    ASSERT_EQ(bodyCells.size(), rows);
    for (int n = 1; n <= rows; ++n)
        EXPECT_EQ(bodyCells[n - 1], QStringLiteral("E%1").arg(n, 4, 10, QLatin1Char('0')));
}

TEST(ReportLayout, PagesKeepTheirTextsApartAndInsideTheirPlaces)
{
    ReportDocument doc = deductionReport(80);
    const ReportLayout layout = layoutReport(doc);
    // Everything below this line on the page lies in the bottom margin.
    const qreal bodyBottom = layout.paper.height() - doc.margins.bottom;
    for (const LaidOutPage& page : layout.pages) {
        // textOf takes the first exact match. The test only checks that this text exists and
        // starts at or below the top edge of the paper.
        const LaidOutText* footer = textOf(page, QStringLiteral("Payroll Deductions"));
        for (const LaidOutText& t : page.texts) {
            SCOPED_TRACE(t.text.toStdString());
            EXPECT_TRUE(paperRect(layout).contains(t.box));
            // A tolerance of one twip allows for rounding at the margins.
            EXPECT_GE(t.box.left(), doc.margins.left - 1);
            EXPECT_LE(t.box.right(), layout.paper.width() - doc.margins.right + 1);
            // Every pair of texts on the same page must not overlap. The address comparison skips
            // comparing a text with itself.
            for (const LaidOutText& other : page.texts)
                EXPECT_TRUE(&other == &t || !t.box.intersects(other.box)) << other.text.toStdString();
        }
        // the footer sits in the bottom margin, below every body row
        const LaidOutText* pageNumber = nullptr;
        for (const LaidOutText& t : page.texts)
            if (t.text.startsWith(QStringLiteral("Page ")))
                pageNumber = &t;
        ASSERT_TRUE(pageNumber && footer);
        // The page number must lie in the bottom margin and be centred on the paper within one
        // twip.
        EXPECT_GE(pageNumber->box.top(), bodyBottom);
        EXPECT_NEAR(pageNumber->box.center().x(), layout.paper.width() / 2, 1);
        EXPECT_GE(footer->box.top(), 0);
    }
}

TEST(ReportLayout, CellsAlignInsideTheirColumns)
{
    ReportDocument doc;
    doc.AddReportRow(QStringLiteral("<2000|^1500|>1500;left|mid|1.00"));
    doc.AddReportRow(QStringLiteral("<2000|^1500|>1500;a much longer left|m|12345.00"));
    const LaidOutPage page = layoutReport(doc).pages[0];
    // The columns run from x0 to x0+2000, x0+3500 and x0+5000. The centre column's midpoint is
    // therefore at x0+2750.
    const qreal x0 = doc.margins.left;
    const auto box = [&](const char* text) { return textOf(page, QString::fromLatin1(text))->box; };
    // Left-aligned cells start at the same x whatever their length, and right-aligned cells end at
    // the same x.
    EXPECT_NEAR(box("left").left(), box("a much longer left").left(), 0.01);
    EXPECT_NEAR(box("1.00").right(), box("12345.00").right(), 0.01);
    // The right edge stays inside the third column, no more than 200 twips short of its end at
    // x0+5000.
    EXPECT_LE(box("12345.00").right(), x0 + 5000);
    EXPECT_GT(box("12345.00").right(), x0 + 4800);
    EXPECT_NEAR(box("mid").center().x(), x0 + 2750, 0.01);
    EXPECT_NEAR(box("m").center().x(), x0 + 2750, 0.01);
}

TEST(ReportLayout, LongCellsWrapInsideTheirColumn)
{
    const struct {
        QString text;
        // This is the text that rejoins the wrapped lines. A space is used where the wrap broke
        // between words, and nothing where a single word had to be cut.
        QString joiner;
    } cases[] = {
        {QStringLiteral("one two three four five six seven eight nine ten"), QStringLiteral(" ")},
        {QStringLiteral("Supercalifragilisticexpialidocious"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ReportDocument doc;
        doc.AddReportRow(QStringLiteral("<1000|<1500;") + c.text + QStringLiteral("|next"));
        const LaidOutPage page = layoutReport(doc).pages[0];
        // The first column is 1000 twips wide. Every wrapped line must end by this x, and the
        // second cell must start at or after it.
        const qreal columnEnd = doc.margins.left + 1000;
        QStringList lines;
        for (const LaidOutText& t : page.texts) {
            if (t.text == QStringLiteral("next")) {
                EXPECT_GE(t.box.left(), columnEnd);
                continue;
            }
            EXPECT_LE(t.box.right(), columnEnd);
            lines.append(t.text);
        }
        EXPECT_GT(lines.size(), 1);
        // Joining the lines gives back the original text, so wrapping neither drops nor repeats
        // any characters.
        EXPECT_EQ(lines.join(c.joiner), c.text);
    }
}

// A long heading of a .prl layout took seconds a character: each wrapped line was measured
// again for every character added, on every page.
TEST(ReportLayout, LongColumnHeadingWrapsWholeInsideItsColumnOnEveryPage)
{
    QString heading;
    for (int n = 0; n < 40; ++n)
        heading += QStringLiteral("Heading%1 ").arg(n);
    // Forty short words and one 600-character word that cannot fit on one line and must be broken.
    heading += QString(600, u'x') + QStringLiteral(" end");
    ReportDocument doc;
    doc.setColumnHeading(QStringLiteral("^2000|^1500;") + heading + QStringLiteral("|Amount"));
    doc.AddReportRow(QStringLiteral("<2000|>1500;first|1.00"));
    doc.AddReportRow(QStringLiteral("<2000|>1500;second|2.00"));
    const ReportLayout layout = layoutReport(doc);
    ASSERT_GE(layout.pageCount(), 1);

    const qreal columnEnd = doc.margins.left + 2000;
    QList<LaidOutText> firstPageHeading;
    QString joined;
    for (const LaidOutText& t : layout.pages[0].texts) {
        // Texts that start in the second column, such as "Amount", are skipped. The row "first"
        // comes after the heading in the page's texts, so reaching it ends the heading.
        if (t.box.left() >= columnEnd)
            continue;
        if (t.text == QStringLiteral("first"))
            break;
        EXPECT_LE(t.box.right(), columnEnd) << t.text.toStdString();
        firstPageHeading.append(t);
        joined += t.text;
    }
    EXPECT_GT(firstPageHeading.size(), 20);
    // Wrapping drops the spaces at line breaks, so the comparison ignores spaces on both sides.
    EXPECT_EQ(joined.remove(u' '), QString(heading).remove(u' '));
    for (int p = 1; p < layout.pageCount(); ++p) {
        SCOPED_TRACE(p);
        // Checked before indexing, so that a short page fails here instead of reading past its
        // texts.
        ASSERT_GE(layout.pages[p].texts.size(), firstPageHeading.size());
        for (qsizetype i = 0; i < firstPageHeading.size(); ++i) {
            // Each later page must start with the same heading lines, in the same boxes, as the
            // first page.
            EXPECT_EQ(layout.pages[p].texts[i].text, firstPageHeading[i].text);
            EXPECT_EQ(layout.pages[p].texts[i].box, firstPageHeading[i].box);
        }
    }
}

TEST(ReportLayout, ARowWiderThanThePageIsNarrowedToTheMargins)
{
    ReportDocument doc;
    // The two 9000-twip columns together are wider than the printable width, which is the paper
    // minus both margins.
    doc.AddReportRow(QStringLiteral("<9000|>9000;wide|right"));
    const ReportLayout layout = layoutReport(doc);
    const qreal right = layout.paper.width() - doc.margins.right;
    const LaidOutText* cell = textOf(layout.pages[0], QStringLiteral("right"));
    ASSERT_TRUE(cell);
    EXPECT_LE(cell->box.right(), right);
    // The right-aligned cell must end inside the right margin and no more than 200 twips short of
    // it.
    EXPECT_GT(cell->box.right(), right - 200);
}

TEST(ReportLayout, AnEmptyDocumentIsOnePageAndAHugeRowStillEnds)
{
    ReportDocument empty;
    empty.setPageHeader(QStringLiteral("Header %d"));
    empty.setPageFooter(QStringLiteral("|Page %d|"));
    const ReportLayout one = layoutReport(empty);
    ASSERT_EQ(one.pageCount(), 1);
    // The footer's empty left and right parts produce no text. Only the centre part, with %d
    // replaced by 1, appears.
    EXPECT_EQ(one.pageTexts(0), (QStringList{QStringLiteral("Header 1"), QStringLiteral("Page 1")}));
    const QRectF header = one.pages[0].texts[0].box;
    EXPECT_GT(header.top(), 0);
    // The header sits inside the top margin and starts at the left margin.
    EXPECT_LT(header.bottom(), empty.margins.top);
    EXPECT_EQ(header.left(), empty.margins.left);

    ReportDocument huge;
    // 3000 characters in a 300-twip column wrap into far more lines than one page holds.
    huge.AddReportRow(QStringLiteral("<300;") + QString(3000, u'x'));
    huge.AddReportRow(QStringLiteral("after"));
    const ReportLayout layout = layoutReport(huge);
    // The test expects the oversized row to stay on the first page and the next row to start the
    // second, so the layout finishes.
    EXPECT_EQ(layout.pageCount(), 2);
    EXPECT_EQ(layout.pageTexts(1), QStringList{QStringLiteral("after")});
}

TEST(RunningText, ThreePartsWithThePageNumber)
{
    // The text splits at "|" into three parts, with %d replaced by the page number. A single part
    // is padded with empty strings, and anything after the second "|" stays in the third part.
    EXPECT_EQ(runningTextParts(QStringLiteral("Title|Page %d|today"), 3), (QStringList{"Title", "Page 3", "today"}));
    EXPECT_EQ(runningTextParts(QStringLiteral("only"), 1), (QStringList{"only", "", ""}));
    EXPECT_EQ(runningTextParts(QStringLiteral("a|b|c|d"), 1), (QStringList{"a", "b", "c|d"}));
}

TEST(ReportFind, FindsThePageAndBoxAndGoesOnFromTheLastHit)
{
    const ReportLayout layout = layoutReport(deductionReport(80));
    // The search ignores case by default, so "e0075" finds the cell "E0075". With 80 rows, row 75
    // falls on the second page, which is index 1.
    const auto hit = findInReport(layout, QStringLiteral("e0075"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->page, 1);
    EXPECT_TRUE(paperRect(layout).contains(hit->box));
    const LaidOutText* cell = textOf(layout.pages[1], QStringLiteral("E0075"));
    ASSERT_TRUE(cell);
    EXPECT_NEAR(hit->box.left(), cell->box.left(), 0.01);
    EXPECT_NEAR(hit->box.width(), cell->box.width(), 0.01);

    EXPECT_FALSE(findInReport(layout, QStringLiteral("e0075"), Qt::CaseSensitive));
    EXPECT_FALSE(findInReport(layout, QStringLiteral("nowhere")));
    // Searching for an empty text never finds anything.
    EXPECT_FALSE(findInReport(layout, QString()));

    // part of a text: the box covers just those characters
    const auto part = findInReport(layout, QStringLiteral("0075"));
    ASSERT_TRUE(part);
    // A match inside a text gets a box covering only those characters. Here the box starts to the
    // right of the cell's start and shares its right edge.
    EXPECT_GT(part->box.left(), cell->box.left());
    EXPECT_NEAR(part->box.right(), cell->box.right(), 0.01);

    // Find Next walks every page heading in turn, then stops
    QList<int> pages;
    std::optional<ReportHit> next = findInReport(layout, QStringLiteral("employee#"));
    while (next) {
        pages.append(next->page);
        // next->next is where the previous hit ended, so the following search starts after it. It
        // finds the repeated heading once per page and then returns nothing.
        next = findInReport(layout, QStringLiteral("employee#"), Qt::CaseInsensitive, next->next);
    }
    EXPECT_EQ(pages, (QList<int>{0, 1}));
}
