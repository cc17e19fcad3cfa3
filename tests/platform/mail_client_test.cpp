/*
 * Checks the mail helpers on their own, through one table of cases that each carry their own
 * argument list. composeMail builds a message from a subject and attachment paths, and
 * mailArguments turns it into the mail program's command line. mailProgram reads the program from
 * an environment, and sendMail reports failure when it is given no program.
 */
#include "platform/mail_client.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zol;

// Only attachments that exist go along, and the note that points at them only with one.
TEST(MailClient, ComposesSubjectNoteAndTheAttachmentsThatExist)
{
    // Only Doc1.pdf is created and gone.pdf never exists, so the cases can mix a present and a
    // missing attachment.
    QTemporaryDir dir;
    const QString there = dir.filePath(QStringLiteral("Doc1.pdf"));
    const QString missing = dir.filePath(QStringLiteral("gone.pdf"));
    QFile file(there);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString note = QStringLiteral("See Attachment for Detail\r\n------------------------------");

    // Each row expects the whole argument list. A subject that is blank or empty becomes "None",
    // while "ACME " keeps its trailing space. The note and --attach appear only when at least one
    // listed attachment exists, so the row listing only gone.pdf gets neither.
    const struct {
        QString subject;
        QStringList attachments;
        QStringList arguments;
    } cases[] = {
        {QStringLiteral("ACME "), {there, missing},
         {"--utf8", "--subject", "ACME ", "--body", note, "--attach", there}},
        {QStringLiteral(" "), {missing}, {"--utf8", "--subject", "None"}},
        {QString(), {}, {"--utf8", "--subject", "None"}},
        {QStringLiteral("Zoë's Café"), {there}, {"--utf8", "--subject", "Zoë's Café", "--body", note, "--attach", there}},
    };
    for (const auto& c : cases) {
        // Each case is traced by its subject, so a failing row names itself.
        SCOPED_TRACE(c.subject.toStdString());
        EXPECT_EQ(mailArguments(composeMail(c.subject, c.attachments)), c.arguments);
    }
}

TEST(MailClient, TheEnvironmentNamesTheProgramElseNoneIsNamedWithoutXdgEmail)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("ZOL_MAIL_PROGRAM"), QStringLiteral("/opt/site/mail"));
    EXPECT_EQ(mailProgram(environment), QStringLiteral("/opt/site/mail"));
    // With an empty program name nothing is handed over, and the message says that no mail program
    // is set up.
    const MailResult none = sendMail(composeMail(QStringLiteral("x"), {}), QString());
    EXPECT_FALSE(none.handedOver);
    EXPECT_TRUE(none.message.startsWith(QStringLiteral("No mail program is set up"))) << none.message.toStdString();
}
