/*
 * Keeps rows as one UTF-8 block, with a running end offset for each row and an index into a table
 * of interned format prefixes. append cuts the prefix up to and including the first ";", finds or
 * adds it in formats_ and formatIndex_, and stores only the rest. at() rebuilds the row by putting
 * the prefix back in front of its slice.
 */
#include "reports/report_row_store.h"

#include <limits>

namespace zol {

// Entry 0 is the empty prefix, so rows stored whole are rebuilt with nothing put in front; real
// formats start at index 1.
ReportRowStore::ReportRowStore() : formats_{QByteArray()} {}

void ReportRowStore::append(const QString& row)
{
    const QByteArray text = row.toUtf8();
    // indexOf gives -1 when there is no ";", which makes cellsFrom 0.
    const qsizetype cellsFrom = text.indexOf(';') + 1;   // 0: no format
    quint16 format = 0;
    if (cellsFrom > 0) {
        const QByteArray prefix = text.left(cellsFrom);
        const auto known = formatIndex_.constFind(prefix);
        if (known != formatIndex_.constEnd()) {
            format = *known;
        } else if (formats_.size() <= std::numeric_limits<quint16>::max()) {
            format = static_cast<quint16>(formats_.size());
            formats_.append(prefix);
            formatIndex_.insert(prefix, format);
        }
    }
    text_.append(format == 0 ? text : text.mid(cellsFrom));
    ends_.push_back(text_.size());
    formatOf_.push_back(format);
}

QByteArray ReportRowStore::at(qsizetype index) const
{
    // index must lie in [0, size()); a row begins where the row before it ends.
    const qsizetype begin = index == 0 ? 0 : ends_[static_cast<size_t>(index - 1)];
    const qsizetype end = ends_[static_cast<size_t>(index)];
    return formats_[formatOf_[static_cast<size_t>(index)]] + text_.mid(begin, end - begin);
}

// Assigning a fresh store also puts back the empty prefix at index 0.
void ReportRowStore::clear()
{
    *this = ReportRowStore();
}

} // namespace zol
