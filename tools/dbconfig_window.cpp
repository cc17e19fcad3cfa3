/*
 * Runs the connection window modally and, if accepted, prints where its setup saved; cancelling
 * returns 1.
 */
#include "dbconfig_window.h"

#include "db/ui/frm_database_connection.h"
#include "platform/ui/qt_dialogs.h"

#include <cstdio>

namespace zol {

int RunWindowCommand()
{
    QtDialogs dialogs;
    FrmDatabaseConnection window(dialogs);
    if (window.exec() != QDialog::Accepted)
        return 1;
    std::printf("Saved in %s\n", window.setup().store().location(suiteApplication()).toLocal8Bit().constData());
    return 0;
}

} // namespace zol
