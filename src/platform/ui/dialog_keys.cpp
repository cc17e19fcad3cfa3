/*
 * Maps F10, Escape and F1 to a dialog's accept, cancel and help actions and runs the one that
 * matches.
 */
#include "platform/ui/dialog_keys.h"

#include <QKeyEvent>

namespace zol {

bool handleDialogKey(const QKeyEvent& event, const DialogKeys& keys)
{
    const std::function<void()>* action = nullptr;
    switch (event.key()) {
    case Qt::Key_F10:
        action = &keys.accept;
        break;
    case Qt::Key_Escape:
        action = &keys.cancel;
        break;
    case Qt::Key_F1:
        action = &keys.help;
        break;
    default:
        return false;
    }
    // A key whose action is empty is reported as unhandled, so the window still gets it.
    if (!*action)
        return false;
    (*action)();
    return true;
}

} // namespace zol
