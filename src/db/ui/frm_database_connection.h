#pragma once

#include "db/connection_setup.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zol {

class Dialogs;

// "Database Configuration": the provider, server (or folder), database and login of the
// store, written to the per-user store as `zol-dbconfig set` writes them. Test Connection
// tries the login shown and says plainly whether it connected. Save writes and closes,
// Cancel closes without writing. The password field never shows its text.
class FrmDatabaseConnection : public QDialog {
    Q_OBJECT
public:
    explicit FrmDatabaseConnection(Dialogs& dialogs, UserSettings store = UserSettings(),
                                   QWidget* parent = nullptr);

    QComboBox* cboProvider;
    QLabel* lblServer;
    QLineEdit* txtServer;
    QPushButton* cmdBrowse;
    QLineEdit* txtDatabase;
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QLabel* lblResult;
    QPushButton* cmdTest;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;

    void cmdTest_Click();
    void cmdSave_Click();

    const ConnectionSetup& setup() const { return setup_; }

private:
    void takeFields();
    void showProvider();
    void showResult(bool good, const QString& text);

    Dialogs& dialogs_;
    ConnectionSetup setup_;
};

} // namespace zol
