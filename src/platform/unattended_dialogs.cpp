/*
 * Implements Dialogs for runs with no person present. Each message, question and prompt becomes
 * one line that is recorded, written to stderr and passed to the optional sink. Every question is
 * answered No and every prompt is cancelled.
 */
#include "platform/unattended_dialogs.h"

#include <cstdio>

namespace zol {

QString UnattendedDialogs::asLine(const QString& text, const QString& title, const QString& prefix)
{
    QString body = text;
    // CR LF is folded first so that it gives one " / ", not two; "a\r\nb" with title "T" becomes
    // "T: a / b".
    body.replace(QLatin1String("\r\n"), QLatin1String(" / "));
    body.replace(QLatin1Char('\r'), QLatin1String(" / "));
    body.replace(QLatin1Char('\n'), QLatin1String(" / "));
    body = body.trimmed();
    const QString head = title.isEmpty() ? programTitle() : title;
    return prefix + head + QLatin1String(": ") + body;
}

void UnattendedDialogs::report(const QString& line)
{
    shown_.append(line);
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    // The line is flushed at once so that it reaches stderr even if the job stops right after.
    std::fflush(stderr);
    if (sink_)
        sink_(line);
}

void UnattendedDialogs::message(const QString& text, const QString& title, MessageIcon)
{
    report(asLine(text, title));
}

bool UnattendedDialogs::askYesNo(const QString& text, const QString& title, MessageIcon)
{
    report(asLine(text, title) + QLatin1String(" [answered No: unattended]"));
    return false;
}

std::optional<QString> UnattendedDialogs::input(const QString& prompt, const QString& title,
                                                const QString&)
{
    report(asLine(prompt, title) + QLatin1String(" [cancelled: unattended]"));
    return std::nullopt;
}

} // namespace zol
