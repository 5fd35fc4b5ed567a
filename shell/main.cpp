/*
 * Hands the command line to runProgram and returns its exit status.
 */
#include "shell/program.h"

int main(int argc, char* argv[])
{
    return shell::runProgram(argc, argv);
}
