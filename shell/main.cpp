#include "shell/program.h"
#include "toolkit/application.h"
#include "toolkit/display.h"

int main(int argc, char* argv[])
{
    if (toolkit::reportMissingDisplay())
        return toolkit::Application::kFailureExitCode;
    return shell::runProgram(argc, argv);
}
