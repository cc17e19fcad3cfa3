#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace zol {

struct PayrollContext;
struct ReportSpecChoices;

// "Report Specifications": the date range and export choices of one deduction run. Accept
// (or F10) saves them and starts the run through Actions::runReport, then closes; Cancel
// (Escape) closes. Closing it in a "KC" installation, where it is the program's first
// window, ends the program through Actions::shutdown.
class frmReportSpecs : public QDialog {
    Q_OBJECT
public:
    struct Actions {
        // The deduction run and its report; the window closes when it returns.
        std::function<void()> runReport;
        std::function<void()> shutdown;
        // What to do with an existing export file (a FileExistAnswer); empty: the
        // file-exists window.
        std::function<int(const QString& path)> askFileExists;
    };
    frmReportSpecs(PayrollContext& state, Actions actions, QWidget* parent = nullptr);

    QDateEdit* dtpStartDate;
    QDateEdit* dtpEndDate;
    QCheckBox* Check1;            // "Create Export File"
    QCheckBox* Check2;            // "Summarize Charges for each employee"
    QComboBox* CboDelimit;
    QLineEdit* Text2;             // export folder
    QLineEdit* Text1;             // export file name
    QLabel* lblReport[5];
    QLabel* lblInvoice;
    QStatusBar* sbrReportStatus;
    QLabel* sbrReportStatusPanel1;
    QPushButton* CmdOKCancel[2];  // "&Accept", "Esc Cancel"

    void Check1_Click();
    void CmdOKCancel_Click(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void Form_Load();
    void enableExportControls(bool enabled);
    ReportSpecChoices choices() const;

    PayrollContext& state_;
    Actions actions_;
    bool unloaded_ = false;
};

} // namespace zol
