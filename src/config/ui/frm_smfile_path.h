#pragma once

#include "config/path_browser.h"

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class QTreeView;
class QWidget;

namespace zol {

struct ConfigContext;

// "Path Browser": a drive list, the drive's folder tree, the selected path and, in the layout
// with files, a file pattern and the selected folder's matching files. With files Accept is
// enabled only while the selected folder holds a matching file; folders only, always.
class frmSMFILE_PATH : public QDialog {
    Q_OBJECT
public:
    // Opens at startPath (or its nearest existing parent) on the drive that holds it.
    frmSMFILE_PATH(ConfigContext& state, const QString& startPath, bool withFiles,
                   const QString& fileSpec = QStringLiteral("*.*"), QWidget* parent = nullptr);

    QComboBox* drvBrowse;
    QTreeView* dirBrowse;
    QLabel* lblSelectedPath;   // the selected folder, under "Selected Path"
    QLineEdit* txtFileSpec;
    QListView* fileBrowse;
    QPushButton* CmdOKCancel[2];   // 0 Accept, 1 Cancel
    QPushButton* cmdHelp;

    // The selected folder (native separators).
    QString selectedFolder() const;
    // What Accept chose; empty after Cancel.
    const PathBrowserChoice& choice() const { return choice_; }

    void drvBrowse_Change();
    void CmdOKCancel_Click(int index);
    void cmdHelp_Click();
    void fileBrowse_DblClick(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showDrive(const QString& drive);
    void setFolder(const QString& folder);
    void updateAccept();
    void revealFolder();

    ConfigContext& state_;
    bool withFiles_;
    QFileSystemModel* dirModel_;
    QFileSystemModel* fileModel_;
    QWidget* filePane_;
    QString folder_;
    PathBrowserChoice choice_;
};

} // namespace zol
