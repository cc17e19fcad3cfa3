#pragma once

#include <QProcessEnvironment>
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
    bool help = false;       // --help or -h
    bool version = false;    // --version
    QString unknownOption;   // the first argument that begins with "-" and is not one of ours
};

// The suite's programs pass exactly "I", exactly "E", or "SCODE=<user>|PATH=<data path>".
// An argument beginning with "-" is one of our options or a usage error.
CommandLine parseCommandLine(const QStringList& arguments);

QString commandLineHelp();

// Whether a window can be shown at all: a display (X11 or Wayland) or a Qt platform chosen
// by hand. On Windows and macOS there always is one.
bool hasDesktopSession(const QProcessEnvironment& environment);
// The one line an interactive start without a desktop session ends with.
QString noDesktopSessionMessage();

} // namespace zol
