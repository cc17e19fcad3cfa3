/*
 * Tests FrmMain with its three actions replaced by recorders. It checks the button labels and
 * font. The two action buttons must call import and export while the window stays open. Escape,
 * the exit button and the close box must each call shutdown once and hide the window. F1 and the
 * help button must show help without calling any action.
 */
#include "platform/scripted_dialogs.h"
#include "shell/program_state.h"
#include "shell/ui/frm_main.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zol;

namespace {

struct MainWindowTest : ::testing::Test {
    ScriptedDialogs dialogs;
    ProgramState state{dialogs};
    QStringList calls;
    // The callbacks go in the order import, export, shutdown, so CmdAction[0] must call import and
    // CmdAction[1] export. Each callback appends its name to calls.
    FrmMain::Actions actions()
    {
        return {[this] { calls << QStringLiteral("import"); }, [this] { calls << QStringLiteral("export"); },
                [this] { calls << QStringLiteral("shutdown"); }};
    }
};

} // namespace

TEST_F(MainWindowTest, ButtonsOpenTheirWindowsAndComeBack)
{
    FrmMain window(state, actions());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Payroll"));
    EXPECT_EQ(window.CmdAction[0]->text(), QStringLiteral("Import from Payroll"));
    EXPECT_EQ(window.CmdAction[1]->text(), QStringLiteral("Export Payroll Deductions"));
    EXPECT_EQ(window.CmdExit->text(), QStringLiteral("Esc Cancel"));
    EXPECT_EQ(window.cmdHelp->text(), QStringLiteral("F1 Help"));
    EXPECT_EQ(window.CmdExit->font().family(), QStringLiteral("Arial"));
    window.show();
    QTest::mouseClick(window.CmdAction[0], Qt::LeftButton);
    QTest::mouseClick(window.CmdAction[1], Qt::LeftButton);
    EXPECT_EQ(calls, (QStringList{"import", "export"}));
    EXPECT_TRUE(window.isVisible());
    // If ZOL_SCREENSHOTS names a folder, a picture of the window is saved there. Otherwise nothing
    // is written.
    if (const QByteArray dir = qgetenv("ZOL_SCREENSHOTS"); !dir.isEmpty())
        window.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/frm_main.png"));
}

TEST_F(MainWindowTest, EscapeTheExitButtonAndTheCloseBoxAllEndTheProgramOnce)
{
    struct Case {
        const char* how;
        std::function<void(FrmMain&)> act;
    } cases[] = {
        {"exit button", [](FrmMain& w) { QTest::mouseClick(w.CmdExit, Qt::LeftButton); }},
        {"escape", [](FrmMain& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close box", [](FrmMain& w) { w.close(); }},
    };
    // Each case gets a fresh window and an empty calls list, so each way of closing must call
    // shutdown exactly once by itself.
    for (const auto& c : cases) {
        calls.clear();
        FrmMain window(state, actions());
        window.show();
        c.act(window);
        EXPECT_EQ(calls, QStringList{"shutdown"}) << c.how;
        EXPECT_FALSE(window.isVisible()) << c.how;
    }
}

// "F1 Help" did nothing, by key or by click.
TEST_F(MainWindowTest, F1AndTheHelpButtonShowTheWindowsHelp)
{
    // These values feed the help text. The checks below expect ZOL.INI and PayRoll.log in the data
    // folder, and qcemps.csv and Deductions.csv in the export folder.
    state.dataPath = QStringLiteral("/srv/store");
    state.payroll.exportPath = QStringLiteral("/srv/store/export");
    state.payroll.format = QStringLiteral("Kronos");
    FrmMain window(state, actions());
    window.show();
    QTest::keyClick(&window, Qt::Key_F1);
    QTest::mouseClick(window.cmdHelp, Qt::LeftButton);
    // Two dialogs are expected, one for the key and one for the click.
    ASSERT_EQ(dialogs.shown().size(), 2);
    for (const ScriptedDialogs::Shown& shown : dialogs.shown()) {
        EXPECT_EQ(shown.title, QStringLiteral("Payroll Help"));
        EXPECT_EQ(shown.icon, MessageIcon::Information);
        for (const char* part : {"Import from Payroll", "Export Payroll Deductions", "F1", "Esc", "F10",
                                 "/srv/store/ZOL.INI", "/srv/store/export/qcemps.csv",
                                 "/srv/store/export/Deductions.csv", "/srv/store/PayRoll.log"})
            EXPECT_TRUE(shown.text.contains(QString::fromLatin1(part))) << part << "\n" << shown.text.toStdString();
    }
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(window.isVisible());
}
