/*
 * Turns F10 and Escape into clicks on button index 0 and button index 1 through the caller's
 * callback; any other key is left unhandled.
 */
#include "platform/ui/form_keys.h"

#include <QKeyEvent>

namespace zol {

bool acceptCancelKey(QKeyEvent* event, const std::function<void(int index)>& click)
{
    if (event->key() == Qt::Key_F10) {
        click(0);
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        click(1);
        return true;
    }
    return false;
}

} // namespace zol
