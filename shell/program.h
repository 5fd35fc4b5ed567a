#pragma once

namespace shell {

// The program from start to end: the application, the window in the user's number format,
// the event loop. Returns the program's exit status.
int runProgram(int argc, char* argv[]);

} // namespace shell
