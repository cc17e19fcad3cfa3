#pragma once

#include "config/data_path_form.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zol {

struct ConfigContext;

// "Set Data Path": the data path, network switch, station, station path and training flag of
// the data-path holder. Accept (F10) checks and saves them; Cancel (Esc) leaves them as
// they were. The decisions are those of data_path_form.h.
class frmSM_DATAPATH2 : public QDialog {
    Q_OBJECT
public:
    explicit frmSM_DATAPATH2(ConfigContext& state, QWidget* parent = nullptr);

    QGroupBox* fraDataPath;       // "Select Data Path"
    QLineEdit* txtEdit[2];        // 0 data path, 1 station path
    QCheckBox* chkNetwork;
    QLabel* lblNetworkNote;
    QComboBox* cboEdit;           // station number
    QCheckBox* CkTest;            // training flag
    QPushButton* cmdBrowse;       // for the data path
    QPushButton* cmdBrowsePath;   // for the station path
    QPushButton* cmdHelp;
    QPushButton* CmdOKCancel[2];  // 0 Accept, 1 Cancel

    // The values the boxes hold now.
    DataPathFields fields() const;

    void CmdOKCancel_Click(int index);
    // Browse for the data path (0) or the station path (1).
    void cmdBrowse_Click(int box);
    void cmdHelp_Click();
    void CkTest_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    QPushButton* browseButton(int box) const { return box == 0 ? cmdBrowse : cmdBrowsePath; }

    ConfigContext& state_;
};

// Lets DataPathOpen show the window: fills ConfigContext::showDataPathWindow with a function
// that shows frmSM_DATAPATH2 modally and answers true when it was accepted with a data path.
void installDataPathWindow(ConfigContext& state);

} // namespace zol
