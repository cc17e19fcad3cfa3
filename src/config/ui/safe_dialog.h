#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zol {

// The point-of-sale program's question when the server cannot be reached: Retry, Local
// Mode or Exit. R, L and X (either case) choose like the buttons; every other key is
// swallowed. A choice hides the dialog and the caller reads it.
class SafeDialog : public QDialog {
    Q_OBJECT
public:
    explicit SafeDialog(QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* CmdRetry;
    QPushButton* CmdLocal;
    QPushButton* CmdExit;

    // "R", "L" or "X"; empty before a choice.
    const QString& choice() const { return choice_; }
    void setText(const QString& text);

    // Shows the dialog modally with `text` and returns the choice.
    static QString ask(const QString& text, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void choose(const QString& choice);
    // True when the key was taken (chosen or swallowed).
    bool takeKey(QKeyEvent* event);

    QString choice_;
};

} // namespace zol
