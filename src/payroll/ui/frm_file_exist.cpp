/*
 * Asks, in a modal dialog, what to do with an export file that is already there, and hands the
 * choice back as a number. Picking any of the three options closes the dialog at once, with that
 * option's index as the answer. Accept closes it with the answer left as it was. That is always
 * the preselected rename answer, because any option click would already have closed the dialog.
 * Esc, the Escape key and the window's close button all go through reject, which sets the cancel
 * answer.
 */
#include "payroll/ui/frm_file_exist.h"

#include "payroll/report_specs.h"
#include "platform/ui/form_styling.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zol {

FrmFileExist::FrmFileExist(const QString& path, const QString& fontName, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFileExist"));
    setWindowTitle(QFileInfo(path).fileName());

    lblFile = new QLabel(QDir::toNativeSeparators(path), this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setWordWrap(true);
    QFont bold = lblFile->font();
    bold.setBold(true);
    lblFile->setFont(bold);
    Label1[0] = new QLabel(QStringLiteral("already exists."), this);
    Label1[1] = new QLabel(QStringLiteral("Do you want to:"), this);

    const QString options[3] = {QStringLiteral("Overwrite"), QStringLiteral("Rename Existing File"),
                                QStringLiteral("Add New Data to Existing File")};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(options[i], this);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        // Clicked also when the option is already the chosen one, so it always answers.
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    // What Accept alone answers.
    Option1[RenameAnswer]->setChecked(true);

    Command1[0] = new QPushButton(QStringLiteral("Esc"), this);
    Command1[1] = new QPushButton(QStringLiteral("Accept"), this);
    for (int i = 0; i < 2; ++i) {
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setAutoDefault(false);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    // Both buttons have auto-default turned off and only Accept is the default, so Enter answers
    // Accept whichever button has the focus.
    Command1[1]->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblFile);
    layout->addWidget(Label1[0]);
    layout->addSpacing(6);
    layout->addWidget(Label1[1]);
    auto* choices = new QVBoxLayout;
    choices->setContentsMargins(16, 0, 0, 0);
    for (QRadioButton* option : Option1)
        choices->addWidget(option);
    layout->addLayout(choices);
    layout->addSpacing(6);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1[1]);
    buttons->addWidget(Command1[0]);
    layout->addLayout(buttons);
    setMinimumWidth(360);
    applyFormStyling(this, fontName);
}

void FrmFileExist::Option1_Click(int index)
{
    // Any radio click counts as the answer, including a click on the already checked rename
    // option, and it ends the dialog without waiting for Accept.
    answer_ = index;
    accept();
}

void FrmFileExist::Command1_Click(int index)
{
    if (index == 0) {
        reject();
        return;
    }
    accept();
}

void FrmFileExist::reject()
{
    // QDialog routes the Escape key and the window's close button here as well, so every way out
    // other than an option or Accept answers cancel.
    answer_ = CancelAnswer;
    QDialog::reject();
}

int FrmFileExist::ask(const QString& path, const QString& fontName, QWidget* parent)
{
    FrmFileExist window(path, fontName, parent);
    // The exec result is ignored; answer() alone tells the caller which way the dialog closed,
    // since reject has already replaced the answer with the cancel value.
    window.exec();
    return window.answer();
}

} // namespace zol
