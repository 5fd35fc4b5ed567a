#pragma once

#include <chrono>

namespace toolkit::common {

// How long a paste waits on the program that owns the clipboard (or the selection) to hand
// its text over. An owner that takes longer is taken to have refused: the paste brings
// nothing, and the window answers its user again.
inline constexpr std::chrono::milliseconds kPasteDeadline{500};

} // namespace toolkit::common
