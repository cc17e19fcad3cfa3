#include "shell/ui/frm_loading.h"

#include "platform/ui/form_styling.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace zol {

FrmLoading::FrmLoading(QWidget* parent) : QWidget(parent, Qt::SplashScreen)
{
    setObjectName(QStringLiteral("FrmLoading"));
    auto* label = new QLabel(QStringLiteral("Payroll\n\nLoading..."), this);
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    resize(280, 140);
    applyFormStyling(this);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace zol
