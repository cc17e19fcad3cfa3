/*
 * Keeps the print preview's decisions apart from its widgets. PreviewPages holds a 1-based page
 * clamped to the document. The zoom helpers turn list items and typed text into a percentage
 * within kMinZoom..kMaxZoom. ReportSearch remembers the last hit so Find Next continues after it.
 */
#include "reports/preview_state.h"

#include <algorithm>

namespace zol {

// A count below 1 becomes 1, so the clamp in show always has a valid range (low <= high).
PreviewPages::PreviewPages(int pageCount) : count_(std::max(1, pageCount)) {}

void PreviewPages::MoveTo(int step)
{
    switch (step) {
    case 0: show(1); break;
    case 1: show(current_ + 1); break;
    case 2: show(current_ - 1); break;
    case 3: show(count_); break;
    default: break;
    }
}

// For example, on a 3-page document show(5) gives 3 and show(0) gives 1.
void PreviewPages::show(int page) { current_ = std::clamp(page, 1, count_); }

QString PreviewPages::label() const
{
    return QStringLiteral("Page %1 of %2").arg(current_).arg(count_);
}

QStringList zoomListItems()
{
    QStringList items;
    for (int index = 0; index < 8; ++index)
        items << QStringLiteral("%1%").arg(zoomOfListItem(index));
    return items;
}

double zoomOfListItem(int index) { return (index + 1) * 25.0; }

namespace {

// The leading number of a text as a number-reading function takes it: blanks skipped, an
// optional sign, digits and one decimal point; 0 when there is none.
double leadingNumber(const QString& text)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    const qsizetype start = at;
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+'))
        ++at;
    bool point = false;
    while (at < text.size() && (text.at(at).isDigit() || (text.at(at) == u'.' && !point))) {
        point = point || text.at(at) == u'.';
        ++at;
    }
    bool ok = false;
    const double value = text.mid(start, at - start).toDouble(&ok);
    return ok ? value : 0;
}

} // namespace

std::optional<double> typedZoom(const QString& text)
{
    if (text.endsWith(u'%'))
        return std::nullopt;
    // For example "5" gives 10 and "450x" gives 300.
    return std::clamp(leadingNumber(text), kMinZoom, kMaxZoom);
}

QString zoomText(double zoom)
{
    return QStringLiteral("%1%").arg(QString::number(zoom, 'g', 6), 3);
}

ZoomKey zoomKey(QChar typed, bool isEnter, const QString& boxText)
{
    if (isEnter)
        return ZoomKey::Apply;
    if (typed >= u'0' && typed <= u'9')
        return boxText.endsWith(u'%') ? ZoomKey::ClearThenType : ZoomKey::Type;
    return ZoomKey::Ignore;
}

ReportSearch::Outcome ReportSearch::find(const ReportLayout& layout, const QString& what, bool next)
{
    if (what.isEmpty())
        return Outcome::Empty;
    // Find Next with no earlier hit starts at the top; a failed search resets hit_, so the search
    // after it starts at the top as well.
    const ReportFindPosition from = next && hit_ ? hit_->next : ReportFindPosition{};
    hit_ = findInReport(layout, what, Qt::CaseInsensitive, from);
    return hit_ ? Outcome::Found : Outcome::NotFound;
}

QString emptySearchText() { return QStringLiteral("Please enter value for which to search"); }
QString emptySearchTitle() { return QStringLiteral("Search for ???"); }
QString notFoundText(const QString& what)
{
    return QStringLiteral("The document has been searched.\nCannot find the string '%1'").arg(what);
}
QString notFoundTitle() { return QStringLiteral("Not Found"); }

} // namespace zol
