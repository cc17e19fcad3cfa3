#pragma once

#include <QString>

namespace zol {

struct ConfigContext;

// The start-up check on machines that keep a local safe folder: can the data path be
// reached? While it cannot, the user is asked whether to retry; every Yes looks again.
// True when the data path was reached (or local mode was already on), false when the user
// gave up. A data path that is the safe folder itself and cannot be found turns local mode
// on. Nobody answers in an unattended run, so there the first No ends the check.
// The point-of-sale program is asked through its own dialog instead (showSafeDialog):
// "R" looks again, "L" turns local mode on and ends the check (false: the data path was not
// reached), "X" ends it with false.
bool CheckNetworkPath(ConfigContext& state);

// True when the running program is the suite's point-of-sale program: its file name, in any
// letter case and with or without its extension, is one of the per-user keys
// "PointOfSale1" and "PointOfSale2" of section "PROGRAMS" (both empty unless set).
bool isPointOfSaleProgram(const ConfigContext& state);

// The point-of-sale dialog's text and title.
QString safeDialogText();
QString safeDialogTitle();
// The choice a typed character makes in that dialog: "R", "L" or "X" for r, l or x in either
// case; empty (the key is swallowed) for anything else.
QString safeDialogChoice(const QString& typed);

} // namespace zol
