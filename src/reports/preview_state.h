#pragma once

#include "reports/report_layout.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zol {

// What the print preview window decides, apart from its widgets: the page shown, the zoom
// and the search.

// The page shown (from 1) of a document of pageCount pages.
class PreviewPages {
public:
    explicit PreviewPages(int pageCount = 1);

    int current() const { return current_; }
    int count() const { return count_; }
    // More than one page: the move buttons and the paging keys work.
    bool navigationEnabled() const { return count_ > 1; }
    // 0 first, 1 next, 2 previous, 3 last; other steps change nothing. Never leaves the
    // document.
    void MoveTo(int step);
    void show(int page);   // from 1, kept inside the document
    // "Page n of m".
    QString label() const;

private:
    int current_ = 1;
    int count_ = 1;
};

// The zoom, in percent of the paper's size.
inline constexpr double kMinZoom = 10;
inline constexpr double kMaxZoom = 300;
// The zoom list's items: "25%" to "200%" in steps of 25.
QStringList zoomListItems();
// The zoom of a list item (0-based): (index + 1) x 25.
double zoomOfListItem(int index);
// The zoom a typed text asks for, kept inside 10..300, taking its leading number as a
// number-reading function does ("abc" is 0); nothing when the text ends in "%" (it already
// shows a zoom).
std::optional<double> typedZoom(const QString& text);
// The zoom as the box shows it: right-aligned in three characters and "%" (" 10%", "300%").
QString zoomText(double zoom);

// What a key typed into the zoom box does.
enum class ZoomKey {
    Apply,            // Enter: apply the typed value
    ClearThenType,    // a digit while the box still shows a zoom ("...%"): start afresh
    Type,             // a digit
    Ignore,           // every other character
};
ZoomKey zoomKey(QChar typed, bool isEnter, const QString& boxText);

// Find and Find Next over the laid-out pages.
class ReportSearch {
public:
    enum class Outcome { Empty, NotFound, Found };
    // Find (next = false) starts at the top of the document; Find Next on from the last
    // hit. A search that finds nothing starts at the top again next time.
    Outcome find(const ReportLayout& layout, const QString& what, bool next);
    // The last hit: its page (0-based) and box in twips.
    const std::optional<ReportHit>& hit() const { return hit_; }
    void forget() { hit_.reset(); }

private:
    std::optional<ReportHit> hit_;
};

// The messages of the search.
QString emptySearchText();     // "Please enter value for which to search"
QString emptySearchTitle();    // "Search for ???"
QString notFoundText(const QString& what);
QString notFoundTitle();       // "Not Found"

} // namespace zol
