#pragma once

#include <QString>
#include <QStringList>

namespace zol::testing {

// A stand-in for the database configuration program that an interactive start runs: a
// shell script that notes every run (with its arguments) in a file and then, when given
// arguments for it, writes the login with the built `zol-dbconfig set` into the per-user
// settings of `configFolder`.
class ConfigurationDouble {
public:
    ConfigurationDouble(const QString& folder, const QString& configFolder, const QStringList& setArguments = {});

    const QString& program() const { return script_; }
    // The argument lines of its runs, one per run.
    QStringList runs() const;

private:
    QString script_;
    QString runsFile_;
};

} // namespace zol::testing
