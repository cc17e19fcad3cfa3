#pragma once

#include <QString>

class QWidget;

namespace zol {

// The look every window of the suite gives itself when it loads: its controls in the
// program's font ("Arial", keeping "MS Sans Serif" where a control asks for it) at their own
// size, and every control whose name begins with "cmd" (any case) in the styled-button look.
void applyFormStyling(QWidget* form, const QString& fontName = QStringLiteral("Arial"));

} // namespace zol
