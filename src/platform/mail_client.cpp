/*
 * Builds a mail message for the user's own composer and hands it to an outside program.
 * composeMail fixes the subject and keeps only the attachments that exist. mailProgram picks the
 * program from the environment or the PATH. sendMail starts that program with mailArguments' list
 * and turns how it ends into a MailResult carrying a reason the user can read.
 */
#include "platform/mail_client.h"

#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace zol {

namespace {

const QString kNoMailProgram = QStringLiteral(
    "No mail program is set up on this computer, so the report cannot be sent by e-mail.\n"
    "Install xdg-email (package xdg-utils) and choose a mail program for your desktop, "
    "or save the report as a PDF file and send it yourself.");

// What xdg-email's exit codes mean.
QString failureReason(int exitCode)
{
    // Any code outside 1 to 5, such as 7, becomes "it ended with error code 7".
    switch (exitCode) {
    case 1: return QStringLiteral("it did not understand the message it was given");
    case 2: return QStringLiteral("the attachment could not be found");
    case 3: return QStringLiteral("no mail program is set up for this desktop");
    case 4: return QStringLiteral("the mail program could not open the message");
    case 5: return QStringLiteral("it may not read the attachment");
    default: return QStringLiteral("it ended with error code %1").arg(exitCode);
    }
}

} // namespace

MailMessage composeMail(const QString& subject, const QStringList& attachments)
{
    MailMessage message;
    // A subject of only blanks counts as blank and becomes "None"; any other subject is kept as
    // given, untrimmed.
    message.subject = subject.trimmed().isEmpty() ? QStringLiteral("None") : subject;
    for (const QString& path : attachments)
        if (fileExists(path))
            message.attachments << path;
    // The note is added only when at least one attachment passed the existence check, so a list of
    // missing files gives a message with no body.
    if (!message.attachments.isEmpty())
        message.note = QStringLiteral("See Attachment for Detail\r\n") + QString(30, u'-');
    return message;
}

QString mailProgram(const QProcessEnvironment& environment)
{
    const QString chosen = environment.value(QStringLiteral("ZOL_MAIL_PROGRAM"));
    if (!chosen.isEmpty())
        return chosen;
    return QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
}

QStringList mailArguments(const MailMessage& message)
{
    // Qt hands arguments over in UTF-8, whatever the locale says.
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), message.subject};
    if (!message.note.isEmpty())
        arguments << QStringLiteral("--body") << message.note;
    for (const QString& path : message.attachments)
        arguments << QStringLiteral("--attach") << QDir::toNativeSeparators(path);
    return arguments;
}

MailResult sendMail(const MailMessage& message, const QString& program, int waitMilliseconds)
{
    if (program.isEmpty())
        return {false, kNoMailProgram};
    // It is allocated on the heap because a composer still running after the wait must outlive
    // this call.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(mailArguments(message));
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    // A program that cannot be started is reported with the same text as having no program at all.
    if (!process->waitForStarted()) {
        delete process;
        return {false, kNoMailProgram};
    }
    if (!process->waitForFinished(waitMilliseconds)) {
        // Some composers (a mail client started by xdg-email itself) hold on until the user
        // closes them; the process lives on, and is cleaned up when it ends.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        // With the application as its parent, a process that never finishes is also freed when the
        // application object is destroyed.
        if (QCoreApplication::instance())
            process->setParent(QCoreApplication::instance());
        return {true, QString()};
    }
    // Status and code are read before the delete. A crash is checked first because a crashed
    // process's exit code means nothing.
    const bool crashed = process->exitStatus() != QProcess::NormalExit;
    const int code = process->exitCode();
    delete process;
    if (crashed)
        return {false, QStringLiteral("The mail program stopped before it opened the message.")};
    if (code != 0)
        return {false, QStringLiteral("The mail program could not open the message: %1.").arg(failureReason(code))};
    return {true, QString()};
}

} // namespace zol
