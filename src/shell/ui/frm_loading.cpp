#include "shell/ui/frm_loading.h"

#include "platform/ui/form_styling.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace zol {

namespace {

// How long showing waits for the window system to draw the window.
constexpr int kDrawWaitMs = 500;

} // namespace

FrmLoading::FrmLoading(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("FrmLoading"));
    setWindowTitle(QStringLiteral("Payroll"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* label = new QLabel(QStringLiteral("Payroll\n\nLoading..."), this);
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    resize(280, 140);
    applyFormStyling(this);
    centre();
}

void FrmLoading::centre()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // move() places the frame; its size (title bar) is known only once the window is shown,
    // so showing centres it again.
    QRect placed = frameGeometry();
    placed.moveCenter(screen->availableGeometry().center());
    move(placed.topLeft());
}

void FrmLoading::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (!visible)
        return;
    centre();
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < kDrawWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    repaint();
}

} // namespace zol
