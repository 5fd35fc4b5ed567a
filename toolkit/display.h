#pragma once

namespace toolkit {

// Qt aborts with a report about reinstalling when it finds no display. Call this before the
// application object: where neither X11's DISPLAY nor WAYLAND_DISPLAY names a display and
// QT_QPA_PLATFORM leaves the choice to Qt, it says so in one German line on stderr and
// returns true, and the program should end with status 1.
bool reportMissingDisplay();

} // namespace toolkit
