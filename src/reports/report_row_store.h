#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <vector>

namespace zol {

// Report rows ("<2000|^1500;cell|cell") held compactly: a report of a million rows repeats a
// handful of column formats, and a list of a million separate texts costs more in list slots,
// headers and allocation than in text. The cells of every row share one block of UTF-8; each
// distinct format is kept once.
class ReportRowStore {
public:
    ReportRowStore();
    void append(const QString& row);
    qsizetype size() const { return static_cast<qsizetype>(formatOf_.size()); }
    bool isEmpty() const { return formatOf_.empty(); }
    // The row as it was appended, in UTF-8.
    QByteArray at(qsizetype index) const;
    void clear();

private:
    QByteArray text_;                   // each row's text after its format and ";", one after the other
    std::vector<qsizetype> ends_;       // where each row's text ends in text_
    std::vector<quint16> formatOf_;     // each row's format: an index into formats_
    // Index 0 keeps a row whole: one without ";", or one more format than an index can name.
    QList<QByteArray> formats_;         // "<2000|^1500;" with its ";"
    QHash<QByteArray, quint16> formatIndex_;
};

} // namespace zol
