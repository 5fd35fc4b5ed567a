#pragma once

namespace toolkit::guards {

// Below a dozen open files, fontconfig, Qt's plugins and the icon fail one by one with English
// words, and the window opens half drawn or never. Call before anything opens a file: where the
// limit on open files (ulimit -n) is lower than the program needs, it raises it as far as the
// hard limit allows; where that is not far enough, it says so in one German line on stderr and
// ends the program with status 1.
void ensureRoomForOpenFiles() noexcept;

} // namespace toolkit::guards
