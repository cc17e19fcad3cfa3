#pragma once

namespace zol {

// zol-dbconfig window: the database connection window. Needs a QApplication. 0 when the
// settings were saved, 1 when the window was cancelled.
int RunWindowCommand();

} // namespace zol
