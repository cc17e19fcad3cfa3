/*
 * Fills the word table in two layers: fifteen built-in defaults at indexes 1 to 15, then, when the
 * term file is present and readable, the user's overrides at the index each line of the file
 * names.
 */
#include "shell/terms.h"

#include "platform/paths.h"
#include "platform/text_file.h"
#include "platform/keyword_value.h"
#include "shell/command_line.h"

namespace zol {

void LoadTerms(Terms& terms, const QString& programFolder)
{
    static const char* const kDefaults[] = {
        "Regions Management", "Responsibility", "Region", "Regions", "Manager",
        "Managers", "Store", "Stores", "Station", "Stations",
        "Location", "Locations", "Mgr.", "Reg.", "Sta.",
    };
    // The slot is i + 1, so "Regions Management" lands at index 1 and "Sta." at 15; defaults[0]
    // and indexes 16 to 100 are not written here.
    for (int i = 0; i < 15; ++i)
        terms.defaults[static_cast<std::size_t>(i + 1)] = QString::fromLatin1(kDefaults[i]);

    const QString file = joinPath(programFolder, QStringLiteral("ZOLDealers.rsf"));
    // A missing or unreadable file leaves every override as it was, with the defaults already
    // filled.
    if (!fileExists(file))
        return;
    const TextFileResult read = readTextLines(file);
    if (!read.ok)
        return;
    const QString tag = QStringLiteral("[");
    for (const QString& line : read.lines) {
        bool ok = false;
        // A non-numeric index leaves ok false, and the line is skipped by the check below.
        const int index = GetKeywordValue(line, QStringLiteral("[INDEX]"), tag).trimmed().toInt(&ok);
        // The table holds indexes 0 to 100; a line outside it is ignored rather than
        // written past the end.
        if (!ok || index < 0 || index >= Terms::kSize)
            continue;
        // A later line with the same index replaces the earlier one; the user value is stored
        // without trimming.
        terms.overrides[static_cast<std::size_t>(index)] = GetKeywordValue(line, QStringLiteral("[USER]"), tag);
    }
}

} // namespace zol
