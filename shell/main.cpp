/*
 * Returns the failure exit code without a display; otherwise the program's own status.
 */
#include "shell/program.h"
#include "toolkit/application.h"
#include "toolkit/display.h"

int main(int argc, char* argv[])
{
    const toolkit::DisplayCheck display;
    if (display.missing())
        return toolkit::Application::kFailureExitCode;
    return shell::runProgram(argc, argv);
}
