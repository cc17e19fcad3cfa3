/*
 * Drives the real front-end steps to check the loading window. showLoading must put up exactly one
 * FrmLoading: visible, not modal, not a splash screen and centred on the primary screen.
 * hideLoading must remove it. With unattended dialogs, showLoading puts up nothing, and
 * hideLoading is still called afterwards.
 */
#include "platform/scripted_dialogs.h"
#include "shell/program_state.h"
#include "shell/ui/front_end.h"
#include "shell/ui/frm_loading.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zol;

namespace {

// Top-level widgets include hidden ones. So an empty result after hideLoading means the window is
// gone, not just hidden.
QList<FrmLoading*> loadingWindows()
{
    QList<FrmLoading*> found;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* loading = qobject_cast<FrmLoading*>(window))
            found << loading;
    return found;
}

} // namespace

// The program's own start-up steps: the loading window is up, centred and modeless while
// start-up works, and gone before the first window.
TEST(FrmLoadingTest, ShownCentredAndModelessThenClosed)
{
    QTemporaryDir root;
    ScriptedDialogs dialogs;
    ProgramState state(dialogs, UserSettings(root.filePath(QStringLiteral("config"))));
    const StartupSteps steps = frontEndSteps();

    steps.showLoading(state);
    const QList<FrmLoading*> shown = loadingWindows();
    ASSERT_EQ(shown.size(), 1);
    FrmLoading* loading = shown.first();
    EXPECT_TRUE(loading->isVisible());
    EXPECT_FALSE(loading->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // A plain window: a splash screen would stay above the start-up's messages.
    EXPECT_NE(loading->windowType(), Qt::SplashScreen);
    // The frame's centre may be at most two pixels (Manhattan distance) from the available area's
    // centre, which allows for rounding.
    const QPoint centre = QApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((loading->frameGeometry().center() - centre).manhattanLength(), 2)
        << loading->frameGeometry().center().x() << "," << loading->frameGeometry().center().y();

    steps.hideLoading(state);
    EXPECT_TRUE(loadingWindows().isEmpty());
}

TEST(FrmLoadingTest, TheUnattendedJobsShowNone)
{
    QTemporaryDir root;
    ScriptedDialogs dialogs;
    dialogs.setUnattended(true);
    ProgramState state(dialogs, UserSettings(root.filePath(QStringLiteral("config"))));
    const StartupSteps steps = frontEndSteps();
    steps.showLoading(state);
    EXPECT_TRUE(loadingWindows().isEmpty());
    steps.hideLoading(state);
}
