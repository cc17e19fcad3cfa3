#pragma once

namespace zol::faults {

// A seam for the fault-injection tests: every durable write of a run (a file write, flush,
// fsync, truncate or rename, a database commit) asks here first. No hook is installed in the
// programs we ship, so the answer is always "go on"; only the tests' own driver program
// installs one, which may stop the process at a chosen point or make that write fail.

// Returns 0 to go on, or an errno value (ENOSPC, EIO...) that the write must fail with.
int check(const char* point);

using Hook = int (*)(const char* point);
void installHook(Hook hook);

} // namespace zol::faults
