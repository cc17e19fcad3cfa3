#include "config/ui/safe_dialog.h"

#include "config/network_check.h"
#include "platform/ui/form_styling.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zol {

SafeDialog::SafeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SafeDialog"));
    setWindowTitle(safeDialogTitle());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Its three lines are short enough to stand unbroken.
    Label1->setTextFormat(Qt::PlainText);

    CmdRetry = new QPushButton(QStringLiteral("&Retry"), this);
    CmdRetry->setObjectName(QStringLiteral("CmdRetry"));
    CmdLocal = new QPushButton(QStringLiteral("&Local Mode"), this);
    CmdLocal->setObjectName(QStringLiteral("CmdLocal"));
    CmdExit = new QPushButton(QStringLiteral("E&xit POS"), this);
    CmdExit->setObjectName(QStringLiteral("CmdExit"));
    const std::pair<QPushButton*, const char*> buttons[] = {{CmdRetry, "R"}, {CmdLocal, "L"}, {CmdExit, "X"}};
    for (const auto& [button, letter] : buttons) {
        const QString choice = QString::fromLatin1(letter);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, choice] { choose(choice); });
        button->installEventFilter(this);
    }

    auto* text = new QHBoxLayout;
    text->addWidget(icon);
    text->addWidget(Label1, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(CmdRetry);
    row->addWidget(CmdLocal);
    row->addWidget(CmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(text);
    layout->addSpacing(8);
    layout->addLayout(row);
    applyFormStyling(this);
}

void SafeDialog::setText(const QString& text)
{
    // The text comes with the suite's CR LF line breaks.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Label1->setText(shown);
    adjustSize();
}

QString SafeDialog::ask(const QString& text, QWidget* parent)
{
    SafeDialog dialog(parent);
    dialog.setText(text);
    dialog.exec();
    return dialog.choice();
}

void SafeDialog::choose(const QString& choice)
{
    choice_ = choice;
    accept();   // hides the dialog
}

bool SafeDialog::takeKey(QKeyEvent* event)
{
    const QString choice = safeDialogChoice(event->text());
    if (!choice.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        choose(choice);
    return true;
}

bool SafeDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The focused button would take Space, Enter and the arrows; the dialog decides alone.
    if (event->type() == QEvent::KeyPress)
        return takeKey(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::KeyRelease)
        return true;
    return QDialog::eventFilter(watched, event);
}

void SafeDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape would close the dialog without a choice: swallowed like every other key.
    takeKey(event);
}

void SafeDialog::closeEvent(QCloseEvent* event)
{
    // The window's close box chooses nothing; the dialog waits for Retry, Local or Exit.
    if (choice_.isEmpty())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace zol
