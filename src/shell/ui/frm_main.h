#pragma once

#include <QDialog>
#include <functional>

class QPushButton;

namespace zol {

struct ProgramState;

// "Payroll": the launcher of an interactive start. Import, export, or leave; closing it by
// any means ends the program.
class FrmMain : public QDialog {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> showImport;
        std::function<void()> showExport;
        std::function<void()> shutdown;
    };
    FrmMain(ProgramState& state, Actions actions, QWidget* parent = nullptr);

    QPushButton* CmdAction[2];
    QPushButton* CmdExit;
    QPushButton* cmdHelp;

    void CmdAction_Click(int index);
    void CmdExit_Click();
    // F1 or the button: the window's help, through the dialogs.
    void cmdHelp_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    ProgramState& state_;
    Actions actions_;
    bool shutDown_ = false;
};

} // namespace zol
