#pragma once

#include <QString>

namespace zol {

// The value after the first occurrence of keyword (exact case) up to the next delimiter or
// the end of text, trailing blanks removed, leading blanks kept; empty when the keyword is
// missing, ends the text, or is followed directly by the delimiter.
QString GetKeywordValue(const QString& text, const QString& keyword, const QString& delimiter);

} // namespace zol
