#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace zol {

struct PayrollContext;

// "Import": the payroll export folder's CSV files; Accept (F10) imports every selected one
// in list order, Cancel (Escape) closes. The window stays open after an import.
class FrmImport : public QDialog {
    Q_OBJECT
public:
    explicit FrmImport(PayrollContext& state, QWidget* parent = nullptr);

    QLineEdit* Text1;
    QListWidget* File1;
    QPushButton* CmdOKCancel[2];

    void CmdOKCancel_Click(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PayrollContext& state_;
    QString folder_;
};

} // namespace zol
