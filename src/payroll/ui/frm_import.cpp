/*
 * Lists the payroll export folder's candidate files for import, with the payroll system's usual
 * employee file preselected, and imports the selected ones on Accept. The folder is read once, at
 * construction, and that same folder_ is passed to the import, so the list and the import always
 * agree on it. F10 and Escape reach the same click handler as the buttons. The window stays open
 * after an import, so further files can be chosen.
 */
#include "payroll/ui/frm_import.h"

#include "payroll/import_files.h"
#include "payroll/payroll_context.h"
#include "platform/ui/form_keys.h"
#include "platform/ui/form_styling.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zol {

FrmImport::FrmImport(PayrollContext& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setWindowTitle(QStringLiteral("Import"));
    setObjectName(QStringLiteral("FrmImport"));
    folder_ = state.payroll.exportFolder();

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    // The box only shows the folder's default import file; it is read-only and plays no part in
    // which files get imported.
    Text1->setText(defaultImportFile(folder_));
    Text1->setToolTip(Text1->text()); // a deep export folder does not fit the box

    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // ExtendedSelection lets Shift and Ctrl pick several files, and all of them are imported in
    // one Accept.
    File1->addItems(importCandidates(folder_, programExportFiles(state.payroll)));
    // The payroll system's usual file is chosen already, so Accept alone imports it.
    const auto usual = File1->findItems(QStringLiteral("qcemps.csv"), Qt::MatchFixedString);
    // MatchFixedString compares without regard to case, so a file listed as QCEMPS.CSV is
    // preselected too; when several names match, only the first is selected.
    if (!usual.isEmpty())
        usual.first()->setSelected(true);

    CmdOKCancel[0] = new QPushButton(QStringLiteral("&Accept"), this);
    CmdOKCancel[1] = new QPushButton(QStringLiteral("&Cancel"), this);
    for (int i = 0; i < 2; ++i) {
        CmdOKCancel[i]->setObjectName(QStringLiteral("CmdOKCancel_%1").arg(i));
        CmdOKCancel[i]->setAutoDefault(false);
        connect(CmdOKCancel[i], &QPushButton::clicked, this, [this, i] { CmdOKCancel_Click(i); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Payroll employee file:"), this));
    layout->addWidget(Text1);
    layout->addWidget(new QLabel(QStringLiteral("Files to import (F10 Accept, Esc Cancel):"), this));
    layout->addWidget(File1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CmdOKCancel[0]);
    buttons->addWidget(CmdOKCancel[1]);
    layout->addLayout(buttons);
    resize(460, 340);
    applyFormStyling(this, state.defaultFontName);
}

void FrmImport::CmdOKCancel_Click(int index)
{
    if (index == 1) {
        reject();
        return;
    }
    QStringList chosen;
    // Walking the rows, rather than taking selectedItems(), keeps the files in list order whatever
    // order the user clicked them in.
    for (int row = 0; row < File1->count(); ++row)
        if (File1->item(row)->isSelected())
            chosen << File1->item(row)->text();
    // With nothing selected the user is told so, and the window stays open for another try.
    if (chosen.isEmpty()) {
        state_.dialogs->message(QStringLiteral("Select the employee file to import."), windowTitle());
        return;
    }
    // Afterwards the window stays open with the same files still selected, so Accept again would
    // import them a second time.
    importSelectedFiles(state_, folder_, chosen);
}

void FrmImport::keyPressEvent(QKeyEvent* event)
{
    // Keys that acceptCancelKey maps to Accept or Cancel go to the same handler as the buttons;
    // any key it does not claim falls through to QDialog's own handling.
    if (acceptCancelKey(event, [this](int index) { CmdOKCancel_Click(index); }))
        return;
    QDialog::keyPressEvent(event);
}

} // namespace zol
