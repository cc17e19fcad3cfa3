/*
 * Walks a window and all of its descendant widgets. It sets the given font family where needed and
 * gives buttons named "cmd…" a fixed look through a style sheet.
 */
#include "platform/ui/form_styling.h"

#include <QAbstractButton>
#include <QWidget>

namespace zol {

namespace {

void styleOne(QWidget* widget, const QString& fontName)
{
    QFont font = widget->font();
    // Only the family changes, so the widget's point size and weight are kept. A widget already in
    // "MS Sans Serif" is left as it is.
    if (font.family() != fontName && font.family() != QLatin1String("MS Sans Serif")) {
        font.setFamily(fontName);
        widget->setFont(font);
    }
    if (widget->objectName().startsWith(QLatin1String("cmd"), Qt::CaseInsensitive)) {
        // A widget named "cmd…" that is not a button gets no styling. Each button that is styled
        // gets a minimum height of 30 pixels.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setMinimumHeight(30);
            button->setProperty("styledButton", true);
            button->setStyleSheet(QStringLiteral(
                "QAbstractButton { padding: 4px 12px; border: 1px solid #7a8ba3; border-radius: 3px;"
                " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfdfd, stop:1 #dfe6ef); }"
                "QAbstractButton:hover { background: #eef3fa; }"
                "QAbstractButton:pressed { background: #cfd9e6; }"
                "QAbstractButton:disabled { color: #9a9a9a; border-color: #c4c4c4; background: #efefef; }"));
        }
    }
}

} // namespace

void applyFormStyling(QWidget* form, const QString& fontName)
{
    styleOne(form, fontName);
    const auto children = form->findChildren<QWidget*>();
    for (QWidget* child : children)
        styleOne(child, fontName);
}

} // namespace zol
