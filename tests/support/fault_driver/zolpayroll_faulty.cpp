// zolpayroll with the fault seam switched on, for the fault-injection tests only; never
// installed. It numbers every durable write the program makes (file writes, fsyncs,
// truncations, renames, database commits) and, at the one the test names, kills itself or
// makes that write fail, so that every point a fault can land on is tried.
//
//   ZOL_FAULT_TRACE=file   append each point's name to file, one a line
//   ZOL_FAULT_AT=N         the point (from 1) where the fault lands
//   ZOL_FAULT_ACTION=      kill  the process dies before the write
//                          eio   that write fails with EIO, later ones go through
//                          full  that write and every later one fail with ENOSPC

#include "platform/fault_points.h"
#include "shell/ui/program_main.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

long pointsSeen = 0;
long faultAt = 0;
const char* action = "";
FILE* trace = nullptr;

int onWritePoint(const char* point)
{
    ++pointsSeen;
    if (trace) {
        std::fprintf(trace, "%ld %s\n", pointsSeen, point);
        std::fflush(trace);
    }
    if (faultAt <= 0 || pointsSeen < faultAt)
        return 0;
    if (std::strcmp(action, "full") == 0)
        return ENOSPC;
    if (pointsSeen != faultAt)
        return 0;
    if (std::strcmp(action, "kill") == 0)
        ::kill(::getpid(), SIGKILL);
    if (std::strcmp(action, "eio") == 0)
        return EIO;
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (const char* file = std::getenv("ZOL_FAULT_TRACE"))
        trace = std::fopen(file, "a");
    if (const char* at = std::getenv("ZOL_FAULT_AT"))
        faultAt = std::strtol(at, nullptr, 10);
    if (const char* what = std::getenv("ZOL_FAULT_ACTION"))
        action = what;
    zol::faults::installHook(onWritePoint);
    return zol::RunProgram(argc, argv);
}
