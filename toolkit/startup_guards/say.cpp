/*
 * Both variadic functions hand their arguments as a va_list to one helper, which writes the
 * prefixed line to stderr; sayAndEnd() then ends the process.
 */
#include "toolkit/startup_guards/say.h"

#include "toolkit/application.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace toolkit::guards {

namespace {

void sayLine(const char* format, std::va_list arguments) noexcept
{
    std::fputs("ventarion: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    // sayAndEnd() goes on to _Exit(), which need not flush stdio buffers, so the line has to leave
    // here.
    std::fflush(stderr);
}

} // namespace

void say(const char* format, ...) noexcept
{
    std::va_list arguments;
    va_start(arguments, format);
    sayLine(format, arguments);
    va_end(arguments);
}

void sayAndEnd(const char* format, ...) noexcept
{
    std::va_list arguments;
    va_start(arguments, format);
    sayLine(format, arguments);
    va_end(arguments);
    std::_Exit(toolkit::Application::kFailureExitCode);
}

} // namespace toolkit::guards
