/*
 * Returns the text that follows a keyword in a string, up to a delimiter or the end of the string,
 * with trailing spaces trimmed.
 */
#include "platform/keyword_value.h"

namespace zol {

QString GetKeywordValue(const QString& text, const QString& keyword, const QString& delimiter)
{
    const qsizetype at = text.indexOf(keyword, 0, Qt::CaseSensitive);
    if (at < 0 || keyword.isEmpty())
        return {};
    const qsizetype start = at + keyword.size();
    if (start >= text.size())
        return {};
    qsizetype end = delimiter.isEmpty() ? -1 : text.indexOf(delimiter, start, Qt::CaseSensitive);
    if (end < 0)
        end = text.size();
    QString value = text.mid(start, end - start);
    // Only the space character is chopped, so a value "7 \t " comes back as "7 \t".
    while (!value.isEmpty() && value.back() == u' ')
        value.chop(1);
    return value;
}

} // namespace zol
