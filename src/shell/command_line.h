#pragma once

#include <QString>
#include <QStringList>

namespace zol {

enum class StartMode : short { Interactive = 0, Export = 1, Import = 2 };

// The value after the first occurrence of keyword (exact case) up to the next delimiter or
// the end of text, trailing blanks removed, leading blanks kept; empty when the keyword is
// missing, ends the text, or is followed directly by the delimiter.
QString GetKeywordValue(const QString& text, const QString& keyword, const QString& delimiter);

struct CommandLine {
    QString text;            // the arguments joined by single blanks
    StartMode mode = StartMode::Interactive;
    QString userCode;        // after "SCODE="
    QString dataPath;        // after "PATH="
    bool help = false;       // --help
    bool version = false;    // --version
};

// The suite's programs pass exactly "I", exactly "E", or "SCODE=<user>|PATH=<data path>".
CommandLine parseCommandLine(const QStringList& arguments);

QString commandLineHelp();

} // namespace zol
