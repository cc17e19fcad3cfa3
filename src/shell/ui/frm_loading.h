#pragma once

#include <QWidget>

namespace zol {

// Shown modeless, centred on the screen, while start-up opens the data folder and the
// database; closed before the first window of the program. A plain window, not a splash
// screen: a splash screen stays on top and would hide the start-up's own messages and the
// database configuration behind it.
class FrmLoading : public QWidget {
    Q_OBJECT
public:
    explicit FrmLoading(QWidget* parent = nullptr);

    // Showing it also waits (briefly) until it is drawn: start-up blocks right after, and a
    // window not yet drawn would stay an empty frame until then.
    void setVisible(bool visible) override;

private:
    void centre();
};

} // namespace zol
