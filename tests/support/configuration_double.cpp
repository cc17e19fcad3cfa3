/*
 * Writes an owner-executable shell script that appends "run" and its arguments to a runs file each
 * time it starts. When set arguments are given, the script then calls the built zol-dbconfig set
 * with XDG_CONFIG_HOME pointed at configFolder. runs() reads that file back, one line per recorded
 * run, so the constructor must run before the script's path is handed to the code under test.
 */
#include "support/configuration_double.h"

#include <QFile>

namespace zol::testing {

namespace {

// Wraps text in single quotes for /bin/sh and turns each embedded apostrophe into '\'' (close,
// escaped quote, reopen), so it's becomes 'it'\''s' and reaches the shell as one word.
QString quoted(const QString& text)
{
    QString inner = text;
    inner.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

} // namespace

ConfigurationDouble::ConfigurationDouble(const QString& folder, const QString& configFolder,
                                         const QStringList& setArguments)
    : script_(folder + QStringLiteral("/configuration-double.sh")), runsFile_(folder + QStringLiteral("/configuration-runs.txt"))
{
    // $* inside double quotes joins the arguments with spaces, so a run with a and b records "run
    // a b".
    QString text = QStringLiteral("#!/bin/sh\necho \"run $*\" >> ") + quoted(runsFile_) + QLatin1Char('\n');
    if (!setArguments.isEmpty()) {
        QStringList command{QStringLiteral("XDG_CONFIG_HOME=") + quoted(configFolder),
                            quoted(QStringLiteral(ZOL_BINARY_DIR) + QStringLiteral("/zol-dbconfig")), QStringLiteral("set")};
        for (const QString& a : setArguments)
            command << quoted(a);
        text += command.join(QLatin1Char(' ')) + QStringLiteral(" >/dev/null\n");
    }
    QFile file(script_);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(text.toLocal8Bit());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

QStringList ConfigurationDouble::runs() const
{
    QFile file(runsFile_);
    // A missing runs file means the script never ran, which gives an empty list; SkipEmptyParts
    // drops the empty piece after the final newline.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace zol::testing
