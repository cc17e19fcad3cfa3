#pragma once

#include "payroll/payroll_context.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zol {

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
