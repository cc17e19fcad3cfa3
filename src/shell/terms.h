#pragma once

#include <QString>
#include <array>

namespace zol {

// The suite's words for its units (store, station, region...), used in report headings:
// the defaults and the user's overrides from the term file.
struct Terms {
    static constexpr int kSize = 101; // indexes 0 to 100
    std::array<QString, kSize> defaults;
    std::array<QString, kSize> overrides;
};

// Fills the defaults and reads the overrides from "ZOLDealers.rsf" in the program folder.
void LoadTerms(Terms& terms, const QString& programFolder);

} // namespace zol
