/*
 * Builds the launcher dialog: two action buttons above help and exit in a grid, each routed to a
 * click method that calls the caller's Actions. Every way of closing (the Cancel button, Esc
 * through reject, the window frame) ends in closeEvent. closeEvent runs the shutdown action at
 * most once and then finishes the dialog as rejected, so the caller's exec() returns.
 */
#include "shell/ui/frm_main.h"

#include "shell/program_state.h"
#include "platform/ui/form_styling.h"
#include "shell/window_help.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace zol {

FrmMain::FrmMain(ProgramState& state, Actions actions, QWidget* parent)
    : QDialog(parent), state_(state), actions_(std::move(actions))
{
    setWindowTitle(QStringLiteral("Payroll"));
    setObjectName(QStringLiteral("FrmMain"));
    CmdAction[0] = new QPushButton(QStringLiteral("Import from Payroll"), this);
    CmdAction[1] = new QPushButton(QStringLiteral("Export Payroll Deductions"), this);
    CmdExit = new QPushButton(QStringLiteral("Esc Cancel"), this);
    cmdHelp = new QPushButton(QStringLiteral("F1 Help"), this);
    CmdAction[0]->setObjectName(QStringLiteral("CmdAction_0"));
    CmdAction[1]->setObjectName(QStringLiteral("CmdAction_1"));
    CmdExit->setObjectName(QStringLiteral("CmdExit"));
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    // The index is captured by value, so button 0 runs showImport and button 1 runs showExport.
    for (int i = 0; i < 2; ++i)
        connect(CmdAction[i], &QPushButton::clicked, this, [this, i] { CmdAction_Click(i); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExit_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    for (QPushButton* b : {CmdAction[0], CmdAction[1], CmdExit, cmdHelp}) {
        // With autoDefault off, a button that takes focus does not become the dialog's default.
        b->setAutoDefault(false);
        b->setMinimumSize(220, 44);
    }

    auto* layout = new QGridLayout(this);
    layout->addWidget(CmdAction[0], 0, 0, 1, 2);
    layout->addWidget(CmdAction[1], 1, 0, 1, 2);
    layout->addWidget(cmdHelp, 2, 0);
    layout->addWidget(CmdExit, 2, 1);
    layout->setSpacing(12);
    layout->setContentsMargins(24, 24, 24, 24);
    applyFormStyling(this, state.defaultFontName);
}

void FrmMain::CmdAction_Click(int index)
{
    const auto& action = index == 0 ? actions_.showImport : actions_.showExport;
    // An empty callback makes the click do nothing.
    if (action)
        action();
}

void FrmMain::CmdExit_Click() { close(); }

void FrmMain::cmdHelp_Click()
{
    state_.dialogs->message(payrollWindowHelp(state_), QStringLiteral("Payroll Help"), MessageIcon::Information);
}

void FrmMain::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        cmdHelp_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Esc arrives here; sending it through close() makes it take the same shutdown path as the other
// exits.
void FrmMain::reject() { close(); }

void FrmMain::closeEvent(QCloseEvent* event)
{
    // The flag limits shutdown to the first close event, even if more close events follow.
    if (!shutDown_) {
        shutDown_ = true;
        if (actions_.shutdown)
            actions_.shutdown();
    }
    QDialog::closeEvent(event);
    // Ends the modal exec() loop with Rejected.
    done(QDialog::Rejected);
}

} // namespace zol
