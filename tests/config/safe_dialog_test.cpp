/*
 * Drives SafeDialog with synthetic key events and clicks. Only R, L and X in either case, or a
 * button click, may record a choice and hide the dialog; every other key and the close box must
 * leave it open with no choice. A helper sends a press and release pair to a chosen widget, so one
 * key can be tried on the focused button and on the dialog itself. Further tests check the
 * captions and label text set from safeDialogText. The last test runs CheckNetworkPath so that its
 * safe-dialog callback opens the real dialog, which a zero-delay timer answers with L.
 */
#include "config/data_path.h"
#include "config/network_check.h"
#include "config/ui/safe_dialog.h"
#include "platform/scripted_dialogs.h"
#include "shell/program_state.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zol;

namespace {

// One synthetic keystroke: the Qt key code, the Latin-1 character the event carries as text, and
// the modifiers held down.
struct Key {
    Qt::Key key;
    char text;      // 0: a key without text
    Qt::KeyboardModifiers modifiers;
};

void press(QWidget* target, const Key& k)
{
    // A zero character gives an empty QString rather than a one-character string holding a null,
    // so keys such as F1 carry no text at all.
    const QString text = k.text ? QString(QChar::fromLatin1(k.text)) : QString();
    QKeyEvent down(QEvent::KeyPress, k.key, k.modifiers, text);
    // sendEvent delivers synchronously, so the dialog's reaction can be checked as soon as press
    // returns.
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, k.key, k.modifiers, text);
    QApplication::sendEvent(target, &up);
}

TEST(SafeDialogTest, RLAndXInEitherCaseChooseAndHide)
{
    const struct {
        Key key;
        const char* choice;
    } cases[] = {
        {{Qt::Key_R, 'r', Qt::NoModifier}, "R"},  {{Qt::Key_R, 'R', Qt::ShiftModifier}, "R"},
        {{Qt::Key_L, 'l', Qt::NoModifier}, "L"},  {{Qt::Key_L, 'L', Qt::ShiftModifier}, "L"},
        {{Qt::Key_X, 'x', Qt::NoModifier}, "X"},  {{Qt::Key_X, 'X', Qt::ShiftModifier}, "X"},
    };
    // Each of the six keys is tried twice with a fresh dialog, because the first press already
    // hides the dialog and fixes its choice.
    for (const auto& c : cases) {
        // The key goes to the focused button first, as it does for a person, or to the dialog.
        for (const bool toButton : {true, false}) {
            SafeDialog dialog;
            dialog.setText(safeDialogText());
            dialog.show();
            // The Exit button is the focused target here, so R or L pressed on it must still
            // choose R or L rather than acting as that button.
            press(toButton ? static_cast<QWidget*>(dialog.CmdExit) : static_cast<QWidget*>(&dialog), c.key);
            EXPECT_EQ(dialog.choice(), QString::fromLatin1(c.choice)) << c.key.text << toButton;
            EXPECT_FALSE(dialog.isVisible()) << c.key.text << toButton;
        }
    }
}

TEST(SafeDialogTest, EveryOtherKeyIsSwallowedAndChoosesNothing)
{
    const Key others[] = {
        {Qt::Key_A, 'a', Qt::NoModifier},      {Qt::Key_Q, 'Q', Qt::ShiftModifier},
        {Qt::Key_Space, ' ', Qt::NoModifier},  {Qt::Key_Return, '\r', Qt::NoModifier},
        {Qt::Key_Enter, '\r', Qt::KeypadModifier}, {Qt::Key_Escape, 0x1b, Qt::NoModifier},
        {Qt::Key_Tab, '\t', Qt::NoModifier},   {Qt::Key_R, 0x12, Qt::ControlModifier},
        {Qt::Key_1, '1', Qt::NoModifier},      {Qt::Key_F1, 0, Qt::NoModifier},
    };
    SafeDialog dialog;
    dialog.setText(safeDialogText());
    dialog.show();
    // Activating the window and focusing Retry puts keys such as Space and Return on a button that
    // could click it, which the counter below watches for.
    QApplication::setActiveWindow(&dialog);
    dialog.CmdRetry->setFocus();
    int clicks = 0;
    // A clicked signal from any of the three buttons is counted, so a key that triggered a button
    // is caught even if it set no choice.
    for (QPushButton* b : {dialog.CmdRetry, dialog.CmdLocal, dialog.CmdExit})
        QObject::connect(b, &QPushButton::clicked, [&clicks] { ++clicks; });
    for (const Key& k : others) {
        // Each key goes to the button and then to the dialog, and after both the dialog must still
        // be visible with an empty choice.
        press(dialog.CmdRetry, k);
        press(&dialog, k);
        EXPECT_TRUE(dialog.choice().isEmpty()) << int(k.key);
        EXPECT_TRUE(dialog.isVisible()) << int(k.key);
    }
    EXPECT_EQ(clicks, 0);
    // The window's close box does not answer either.
    dialog.close();
    // close() is refused: the dialog stays visible and still has no choice.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.choice().isEmpty());
    // A click does.
    QTest::mouseClick(dialog.CmdLocal, Qt::LeftButton);
    EXPECT_EQ(dialog.choice(), QStringLiteral("L"));
    EXPECT_FALSE(dialog.isVisible());
}

TEST(SafeDialogTest, ControlsAndText)
{
    SafeDialog dialog;
    dialog.setText(safeDialogText());
    EXPECT_EQ(dialog.CmdRetry->text(), QStringLiteral("&Retry"));
    EXPECT_EQ(dialog.CmdLocal->text(), QStringLiteral("&Local Mode"));
    EXPECT_EQ(dialog.CmdExit->text(), QStringLiteral("E&xit POS"));
    EXPECT_EQ(dialog.Label1->text(),
              QStringLiteral("Server not found. Check server and network connections. \nMake Sales in LOCAL mode? \n"
                             "Operations that require the network, such as credit cards, will not be available"));
}

// The point-of-sale program's check, answered through the real dialog by key.
TEST(SafeDialogTest, TheCheckOfThePointOfSaleProgramAsksThroughTheDialog)
{
    QTemporaryDir root;
    ScriptedDialogs dialogs;
    ProgramState state(dialogs, UserSettings(root.filePath(QStringLiteral("config"))));
    state.userSettings.save(suiteApplication(), programsSection(), QStringLiteral("PointOfSale2"), QStringLiteral("ZolPos"));
    state.programFileName = QStringLiteral("zolpos");
    // The data path points at a folder that was never created, so the network check cannot reach
    // it and has to ask.
    state.dataPathObject().DataPath = root.filePath(QStringLiteral("unreachable"));
    state.showSafeDialog = [](const QString& text) { return SafeDialog::ask(text); };
    // The timer can fire only once an event loop runs, which happens inside CheckNetworkPath while
    // the dialog waits for its answer; it then finds the visible SafeDialog among the top-level
    // widgets.
    QTimer::singleShot(0, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<SafeDialog*>(window) && window->isVisible())
                press(window, {Qt::Key_L, 'l', Qt::NoModifier});
    });
    // Answering L makes the check return false with localMode set, and ScriptedDialogs records
    // nothing because the question went only through showSafeDialog.
    EXPECT_FALSE(CheckNetworkPath(state));
    EXPECT_TRUE(state.localMode);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace
