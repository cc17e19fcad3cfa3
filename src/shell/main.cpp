#include "shell/ui/program_main.h"

int main(int argc, char* argv[])
{
    return zol::RunProgram(argc, argv);
}
