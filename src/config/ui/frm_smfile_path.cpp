/*
 * Runs a modal folder browser with an optional file pane. One file-system model feeds the drive's
 * folder tree, and a second lists the selected folder's files under the typed pattern. setFolder
 * is the one path by which folder_ changes, and it keeps the label, tree, file list and Accept
 * button in step. Because the models read folders in the background, revealFolder is retried from
 * directoryLoaded and showEvent until the folder's tree entry exists. Accept stores the drive,
 * folder and file in choice_ for the caller; Cancel empties it.
 */
#include "config/ui/frm_smfile_path.h"

#include "config/config_context.h"
#include "platform/ui/dialog_keys.h"
#include "platform/ui/form_styling.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zol {

frmSMFILE_PATH::frmSMFILE_PATH(ConfigContext& state, const QString& startPath, bool withFiles,
                               const QString& fileSpec, QWidget* parent)
    : QDialog(parent), state_(state), withFiles_(withFiles)
{
    setWindowTitle(QStringLiteral("Path Browser"));
    setObjectName(QStringLiteral("frmSMFILE_PATH"));

    drvBrowse = new QComboBox(this);
    drvBrowse->setObjectName(QStringLiteral("drvBrowse"));
    drvBrowse->addItems(browserDrives());
    // Drives are shown with native separators, so the findText lookup below must use native
    // separators too.
    for (int i = 0; i < drvBrowse->count(); ++i)
        drvBrowse->setItemText(i, QDir::toNativeSeparators(drvBrowse->itemText(i)));

    // The default data folder lies in a hidden folder off Windows, so hidden folders are listed.
    dirModel_ = new QFileSystemModel(this);
    dirModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    dirModel_->setReadOnly(true);
    dirBrowse = new QTreeView(this);
    dirBrowse->setObjectName(QStringLiteral("dirBrowse"));
    dirBrowse->setModel(dirModel_);
    // Only the name column stays in the tree; every later column of the model is hidden.
    for (int column = 1; column < dirModel_->columnCount(); ++column)
        dirBrowse->hideColumn(column);
    dirBrowse->setHeaderHidden(true);
    dirBrowse->setMinimumSize(280, 260);

    lblSelectedPath = new QLabel(this);
    lblSelectedPath->setObjectName(QStringLiteral("lblSelectedPath"));
    lblSelectedPath->setFrameShape(QFrame::StyledPanel);
    lblSelectedPath->setFrameShadow(QFrame::Sunken);
    lblSelectedPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblSelectedPath->setMinimumWidth(200);

    txtFileSpec = new QLineEdit(fileSpec, this);
    txtFileSpec->setObjectName(QStringLiteral("txtFileSpec"));
    fileModel_ = new QFileSystemModel(this);
    fileModel_->setFilter(QDir::Files);
    // Files that do not match the pattern are hidden instead of greyed out.
    fileModel_->setNameFilterDisables(false);
    fileModel_->setNameFilters(fileSpecFilters(fileSpec));
    fileModel_->setReadOnly(true);
    fileBrowse = new QListView(this);
    fileBrowse->setObjectName(QStringLiteral("fileBrowse"));
    fileBrowse->setModel(fileModel_);
    fileBrowse->setToolTip(QStringLiteral("Shows Data Files in Selected Path"));
    fileBrowse->setMinimumWidth(180);

    CmdOKCancel[0] = new QPushButton(QStringLiteral("F10  Accept"), this);
    CmdOKCancel[1] = new QPushButton(QStringLiteral("Esc  Cancel"), this);
    CmdOKCancel[0]->setToolTip(QStringLiteral("Set Path and Close"));
    CmdOKCancel[1]->setToolTip(QStringLiteral("Discard and Close"));
    cmdHelp = new QPushButton(QStringLiteral("F1  Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setToolTip(QStringLiteral("Show Help"));
    for (int i = 0; i < 2; ++i) {
        CmdOKCancel[i]->setObjectName(QStringLiteral("CmdOKCancel_%1").arg(i));
        connect(CmdOKCancel[i], &QPushButton::clicked, this, [this, i] { CmdOKCancel_Click(i); });
    }
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    for (QPushButton* button : {CmdOKCancel[0], CmdOKCancel[1], cmdHelp}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(110);
    }

    auto* layout = new QVBoxLayout(this);
    auto* driveRow = new QHBoxLayout;
    auto* driveLabel = new QLabel(QStringLiteral("Drive"), this);
    driveLabel->setBuddy(drvBrowse);
    driveRow->addWidget(driveLabel);
    driveRow->addWidget(drvBrowse, 1);
    layout->addLayout(driveRow);
    layout->addWidget(new QLabel(QStringLiteral("Selected Path"), this));
    layout->addWidget(lblSelectedPath);

    auto* lists = new QHBoxLayout;
    lists->addWidget(dirBrowse, 3);
    filePane_ = new QWidget(this);
    auto* fileColumn = new QVBoxLayout(filePane_);
    fileColumn->setContentsMargins(0, 0, 0, 0);
    fileColumn->addWidget(txtFileSpec);
    fileColumn->addWidget(fileBrowse, 1);
    lists->addWidget(filePane_, 2);
    layout->addLayout(lists, 1);
    // Without files the pane is hidden, and updateAccept then keeps Accept always on.
    filePane_->setVisible(withFiles_);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);
    buttons->addWidget(CmdOKCancel[1]);
    buttons->addWidget(CmdOKCancel[0]);
    layout->addLayout(buttons);

    // A start path that does not exist opens at its nearest existing parent.
    const QString start = nearestExistingFolder(startPath);
    const QString drive = QDir::toNativeSeparators(driveOfPath(start, browserDrives()));
    {
        const QSignalBlocker block(drvBrowse);
        // findText gives -1 when the drive is not listed, and max with 0 falls back to the first
        // drive.
        drvBrowse->setCurrentIndex(std::max(0, drvBrowse->findText(drive)));
    }
    showDrive(drvBrowse->currentText());
    setFolder(start);

    connect(drvBrowse, &QComboBox::currentIndexChanged, this, [this] { drvBrowse_Change(); });
    connect(dirBrowse->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Only valid indexes move the folder, so a cleared current entry leaves folder_ as
                // it is.
                if (current.isValid())
                    setFolder(dirModel_->filePath(current));
            });
    connect(txtFileSpec, &QLineEdit::textChanged, this, [this](const QString& spec) {
        fileModel_->setNameFilters(fileSpecFilters(spec));
        updateAccept();
    });
    // The folders are read in the background: the selected folder is brought into view once
    // the folders on its way have been read.
    connect(dirModel_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        const QString clean = QDir::cleanPath(loaded);
        // The loaded folder counts when it is folder_ or one of its ancestors; a slash is added
        // unless the clean path already ends in one, as a root does. For folder_ "/home/ann/data",
        // loading "/home" matches through "/home/", while "/ho" would not match; loading "/" is
        // tested as "/" itself.
        if (folder_ == clean || folder_.startsWith(clean.endsWith(u'/') ? clean : clean + u'/'))
            revealFolder();
    });
    // A file appearing or going away changes whether the folder may be chosen.
    connect(fileModel_, &QFileSystemModel::directoryLoaded, this, [this] { updateAccept(); });
    connect(fileBrowse, &QListView::doubleClicked, this, [this](const QModelIndex& index) { fileBrowse_DblClick(index); });

    // The dialog is wider when the file pane shares the row with the tree.
    resize(withFiles_ ? 640 : 440, 440);
    applyFormStyling(this, state.defaultFontName);
}

QString frmSMFILE_PATH::selectedFolder() const { return QDir::toNativeSeparators(folder_); }

void frmSMFILE_PATH::showDrive(const QString& drive)
{
    const QString root = QDir::fromNativeSeparators(drive);
    dirModel_->setRootPath(root);
    dirBrowse->setRootIndex(dirModel_->index(root));
}

void frmSMFILE_PATH::drvBrowse_Change()
{
    showDrive(drvBrowse->currentText());
    // Changing the drive moves the selection to that drive's root.
    setFolder(QDir::fromNativeSeparators(drvBrowse->currentText()));
}

void frmSMFILE_PATH::setFolder(const QString& folder)
{
    // cleanPath keeps folder_ in "/" form without redundant parts, which is the form the
    // directoryLoaded check compares against.
    folder_ = QDir::cleanPath(folder);
    lblSelectedPath->setText(QDir::toNativeSeparators(folder_));
    revealFolder();
    // The file list follows the new folder and drops any file picked in the old one, so a stale
    // name cannot reach choice_.
    fileModel_->setRootPath(folder_);
    fileBrowse->setRootIndex(fileModel_->index(folder_));
    fileBrowse->selectionModel()->clear();
    updateAccept();
}

void frmSMFILE_PATH::revealFolder()
{
    // The index stays invalid until the tree model has read the folders on the way; the
    // directoryLoaded handler calls again then.
    const QModelIndex index = dirModel_->index(folder_);
    if (!index.isValid())
        return;
    if (dirBrowse->currentIndex() != index) {
        // Signals are blocked so that moving the current entry does not fire currentChanged and
        // re-enter setFolder.
        const QSignalBlocker block(dirBrowse->selectionModel());
        dirBrowse->setCurrentIndex(index);
    }
    dirBrowse->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void frmSMFILE_PATH::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The folder is revealed again once the dialog is shown, so it is centred in the visible tree.
    revealFolder();
}

void frmSMFILE_PATH::updateAccept()
{
    // With files, Accept needs the folder to hold a file that matches the pattern as it is typed
    // now.
    CmdOKCancel[0]->setEnabled(!withFiles_ || folderHoldsMatchingFile(folder_, txtFileSpec->text()));
}

void frmSMFILE_PATH::fileBrowse_DblClick(const QModelIndex& index)
{
    // A double-click accepts only when Accept could, and it makes the clicked file current so that
    // choice_.file names it.
    if (!CmdOKCancel[0]->isEnabled())
        return;
    fileBrowse->setCurrentIndex(index);
    CmdOKCancel_Click(0);
}

void frmSMFILE_PATH::CmdOKCancel_Click(int index)
{
    if (index == 1) {
        choice_ = {};
        reject();
        return;
    }
    // F10 reaches here through keyPressEvent even while the button is disabled, so the state is
    // checked again.
    if (!CmdOKCancel[0]->isEnabled())
        return;
    choice_.drive = drvBrowse->currentText();
    choice_.folder = selectedFolder();
    const QModelIndex file = fileBrowse->currentIndex();
    // The file is empty in the folders-only layout or when no file is current.
    choice_.file = withFiles_ && file.isValid() ? fileModel_->fileName(file) : QString();
    accept();
}

void frmSMFILE_PATH::cmdHelp_Click()
{
    state_.dialogs->message(pathBrowserHelpText(state_.userSettings), QStringLiteral("Path Browser Help"),
                            MessageIcon::Information);
}

void frmSMFILE_PATH::keyPressEvent(QKeyEvent* event)
{
    const DialogKeys keys{[this] { CmdOKCancel_Click(0); }, [this] { CmdOKCancel_Click(1); },
                          [this] { cmdHelp_Click(); }};
    if (!handleDialogKey(*event, keys))
        QDialog::keyPressEvent(event);
}

} // namespace zol
