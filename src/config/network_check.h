#pragma once

namespace zol {

struct ConfigContext;

// The start-up check on machines that keep a local safe folder: can the data path be
// reached? While it cannot, the user is asked whether to retry; every Yes looks again.
// True when the data path was reached (or local mode was already on), false when the user
// gave up. A data path that is the safe folder itself and cannot be found turns local mode
// on. Nobody answers in an unattended run, so there the first No ends the check.
bool CheckNetworkPath(ConfigContext& state);

} // namespace zol
