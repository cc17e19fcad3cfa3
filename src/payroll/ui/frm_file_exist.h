#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace zol {

// Asked when the export file is already there: overwrite it, rename the old one, or add the
// new lines to it. The answer is a FileExistAnswer: 1 (rename) until the user picks another,
// -1 when cancelled.
class FrmFileExist : public QDialog {
    Q_OBJECT
public:
    explicit FrmFileExist(const QString& path, const QString& fontName = QStringLiteral("Arial"),
                          QWidget* parent = nullptr);

    QLabel* lblFile;
    QLabel* Label1[2];            // "already exists.", "Do you want to:"
    QRadioButton* Option1[3];     // "Overwrite", "Rename Existing File", "Add New Data to Existing File"
    QPushButton* Command1[2];     // "Esc" (cancel), "Accept"

    int answer() const { return answer_; }

    void Option1_Click(int index);
    void Command1_Click(int index);

    // Shows the window modally for the file at path and returns the answer.
    static int ask(const QString& path, const QString& fontName = QStringLiteral("Arial"),
                   QWidget* parent = nullptr);

protected:
    void reject() override;

private:
    int answer_ = 1;
};

} // namespace zol
