#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zol {

// One message for the user's mail composer. There is no recipient: the user completes it in
// the composer, as the suite's programs always left it to the mail client's own dialog.
struct MailMessage {
    QString subject;
    QString note;
    QStringList attachments;   // full paths
};

// The message as the suite sends it: the subject ("None" when blank), and, when at least one
// of the attachments exists, the note "See Attachment for Detail", CR LF and 30 "-"; only
// attachments that exist are added.
MailMessage composeMail(const QString& subject, const QStringList& attachments);

// The program that opens the composer: the one named by ZOL_MAIL_PROGRAM when that is set
// (a site's own script, or a stand-in in the tests), else xdg-email from the PATH. Empty
// when there is none.
QString mailProgram(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The argument list xdg-email takes for the message.
QStringList mailArguments(const MailMessage& message);

struct MailResult {
    bool handedOver = false;   // the composer was started
    QString message;           // why not, for the user
};

// Starts the program with the message's arguments (an argument list, never a shell) and
// waits a while for it to end, so that its failure can be reported. A composer that is
// still starting after that keeps running on its own: the message is then in the user's
// hands. The attachments must stay in place until the user has sent the message.
MailResult sendMail(const MailMessage& message, const QString& program, int waitMilliseconds = 15000);

} // namespace zol
