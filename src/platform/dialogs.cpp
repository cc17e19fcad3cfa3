/*
 * Supplies the program's title as one fixed string.
 */
#include "platform/dialogs.h"

namespace zol {

QString programTitle() { return QStringLiteral("Payroll"); }

} // namespace zol
