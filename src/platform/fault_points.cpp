#include "platform/fault_points.h"

namespace zol::faults {

namespace {
// The one process-wide value of the program outside its state object: the seam must be
// reachable from the lowest file code, and it stays null unless a test driver sets it.
Hook installedHook = nullptr;
} // namespace

int check(const char* point)
{
    return installedHook ? installedHook(point) : 0;
}

void installHook(Hook hook)
{
    installedHook = hook;
}

} // namespace zol::faults
