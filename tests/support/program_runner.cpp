/*
 * Runs a program from the build folder as a child process and returns its exit status and both
 * output streams. The child gets the system environment without the display variables, plus the
 * caller's overrides, and optional bytes on standard input. The three-argument form is the
 * four-argument one with empty input.
 */
#include "support/program_runner.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace zol::testing {

ProcessRun runBuiltProgram(const QString& program, const QStringList& arguments,
                           const QMap<QString, QString>& environment)
{
    return runBuiltProgram(program, arguments, environment, QByteArray());
}

ProcessRun runBuiltProgram(const QString& program, const QStringList& arguments,
                           const QMap<QString, QString>& environment, const QByteArray& input)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM removed, the child finds no display
    // settings, as under a scheduler. The caller's map is applied afterwards, so a test can still
    // set any of them.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    process.setProcessEnvironment(env);
    // The null device gives a child that reads standard input an immediate end of file instead of
    // a wait.
    if (input.isEmpty())
        process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(ZOL_BINARY_DIR) + QLatin1Char('/') + program, arguments);
    if (!input.isEmpty()) {
        process.waitForStarted();
        process.write(input);
        process.closeWriteChannel();
    }
    // After two minutes the child is killed and a default ProcessRun (status -1, empty texts) is
    // returned.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // A crash reports -1 rather than the meaningless exit code.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace zol::testing
