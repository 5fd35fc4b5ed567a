#pragma once

namespace toolkit::guards {

// One line on stderr, "ventarion: " and the text that the format (one of common/texts.h)
// makes.
void say(const char* format, ...) noexcept __attribute__((format(printf, 1, 2)));

// The same line, and then the program ends at once with the status of every failure: nothing
// that would run at its end (Qt's, the static destructors) is trusted then.
[[noreturn]] void sayAndEnd(const char* format, ...) noexcept __attribute__((format(printf, 1, 2)));

} // namespace toolkit::guards
