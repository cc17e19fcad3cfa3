#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace zol::testing {

struct ProcessRun {
    int status = -1;      // the exit status; -1 when the process was killed or hung
    QString out;
    QString err;
};

// Runs one of the programs built beside the tests (zolpayroll, zol-dbconfig...) as a
// scheduler would: no display, no standard input, the environment given on top of ours.
ProcessRun runBuiltProgram(const QString& program, const QStringList& arguments,
                           const QMap<QString, QString>& environment);
// The same with `input` on its standard input (a password for --password-stdin).
ProcessRun runBuiltProgram(const QString& program, const QStringList& arguments,
                           const QMap<QString, QString>& environment, const QByteArray& input);

} // namespace zol::testing
