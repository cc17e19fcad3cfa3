#pragma once

#include <QFont>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

namespace zol {

class ReportDocument;

// A report laid out into pages. Every position is in twips (1440 to the inch) from the
// paper's top-left corner, so the preview, the printer and the PDF paint the same pages.

struct LaidOutText {
    QString text;
    QRectF box;        // the text's own extent: its width and one line's height
    qreal baseline = 0;
    QFont font;        // pixel size in twips
};

struct LaidOutPage {
    QList<LaidOutText> texts;   // in reading order: top to bottom, left to right
    QList<QLineF> rules;        // the line under the column heading
};

struct ReportLayout {
    QSizeF paper;               // twips
    QList<LaidOutPage> pages;   // at least one
    int pageCount() const { return static_cast<int>(pages.size()); }
    // The texts of one page in reading order, for tests and plain-text output.
    QStringList pageTexts(int page) const;
};

// Lays the document out: the title block and column heading at the top of every page,
// the body rows below them until the next row does not fit, the running texts in the top
// and bottom margins. A cell too wide for its column wraps at blanks (inside a word when
// it must); a row wider than the space between the margins is narrowed to fit. Font
// metrics are taken at the twip scale itself, so line and page breaks do not depend on the
// device a page is painted on.
ReportLayout layoutReport(const ReportDocument& document);

// The paper of the document's pages, in twips.
QSizeF reportPaper(const ReportDocument& document);
// The same layout handed over one page at a time (page numbers from 1), so a long report is
// never held whole; false from eachPage stops it.
void layoutReportPages(const ReportDocument& document, const std::function<bool(LaidOutPage&&, int)>& eachPage);

// Where a search stands: a text of a page and a character in it.
struct ReportFindPosition {
    int page = 0;
    int text = 0;
    int offset = 0;
};

struct ReportHit {
    int page = 0;              // 0-based
    QRectF box;                // twips, around the found characters
    ReportFindPosition next;   // where Find Next goes on from
};

// Searches the laid-out texts from `from` (the start of the document by default) for
// `what`; nothing when it is empty or not found.
std::optional<ReportHit> findInReport(const ReportLayout& layout, const QString& what,
                                      Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive,
                                      const ReportFindPosition& from = {});

} // namespace zol
