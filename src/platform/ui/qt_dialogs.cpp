/*
 * Implements Dialogs with modal Qt boxes parented to the given widget. When no title is given, the
 * program title is used. Text line breaks are turned into LF, and the busy state is shown with the
 * application's override cursor.
 */
#include "platform/ui/qt_dialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace zol {

namespace {

QMessageBox::Icon toQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    // Exclamation shows as Qt's Warning icon. None, or any value not listed here, gives no icon.
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QString titleOrProgram(const QString& title) { return title.isEmpty() ? programTitle() : title; }

// The suite's messages break lines with CR LF or a lone CR; a Qt box breaks on LF only.
QString withLineFeeds(QString text)
{
    // CR LF is replaced first so that it becomes one LF, not two; "a\r\nb" gives "a\nb".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

void QtDialogs::message(const QString& text, const QString& title, MessageIcon icon)
{
    QMessageBox box(toQtIcon(icon), titleOrProgram(title), withLineFeeds(text), QMessageBox::Ok, parent_);
    box.exec();
}

bool QtDialogs::askYesNo(const QString& text, const QString& title, MessageIcon icon)
{
    QMessageBox box(toQtIcon(icon), titleOrProgram(title), withLineFeeds(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::Yes);
    // Because Yes is the default button, pressing Enter answers Yes.
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::input(const QString& prompt, const QString& title,
                                        const QString& defaultValue)
{
    bool ok = false;
    const QString value = QInputDialog::getText(parent_, titleOrProgram(title), prompt,
                                                QLineEdit::Normal, defaultValue, &ok);
    // A cancelled box gives nullopt, while an accepted empty field gives an empty string.
    if (!ok)
        return std::nullopt;
    return value;
}

void QtDialogs::setBusy(bool busy)
{
    // Qt stacks override cursors, so each setBusy(true) needs its own setBusy(false) before the
    // normal cursor comes back.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void QtDialogs::processEvents() { QApplication::processEvents(); }

} // namespace zol
