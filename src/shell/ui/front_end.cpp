#include "shell/ui/front_end.h"

namespace zol {

StartupSteps frontEndSteps()
{
    StartupSteps steps;
    return steps;
}

} // namespace zol
