#include "application.h"
#include "display.h"
#include "program.h"

int main(int argc, char* argv[])
{
    if (toolkit::reportMissingDisplay())
        return toolkit::Application::kFailureExitCode;
    return shell::runProgram(argc, argv);
}
