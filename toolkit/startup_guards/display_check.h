#pragma once

namespace toolkit::guards {

// Qt aborts with a report about reinstalling when it reaches no display. Asked before Qt's
// application object is made: where none of the displays that Qt would try (X11's DISPLAY,
// WAYLAND_DISPLAY, or those that QT_QPA_PLATFORM names) answers within a few seconds, this
// says so in one German line on stderr, naming the displays it tried and why each failed, and
// returns false; the program should then end with status 1. The X server that answered is
// watched from then on (see LostDisplay).
bool displayAnswers();

// Whether the Wayland compositor that a client would connect to (WAYLAND_DISPLAY, else
// "wayland-0") answers a round trip within a few seconds; a socket handed over
// (WAYLAND_SOCKET) always does.
bool waylandAnswers();

// Called once Qt's application object is made: where its platform plugin found no screen,
// says so in one German line and ends the program with status 1.
void requireScreen();

} // namespace toolkit::guards
