#pragma once

namespace toolkit::qt {

// The window system the window opens on, chosen before Qt starts. Qt prefers Wayland where a
// Wayland compositor is named; where that compositor draws no title bars itself, as GNOME's
// and Weston's do not, Qt draws its own, which cuts the caption at this window's width and
// offers to maximise a window of fixed size. Where the desktop has an X server as well
// (XWayland), the window opens there instead, and the compositor's own title bar shows the
// whole caption and only the close box. A platform that the user names is kept, and so is
// Wayland where its compositor does not answer within a few seconds: the display check
// reports that.
void chooseWindowSystem();
// Once Qt has started: the choice is not handed on to programs started from here.
void forgetWindowSystemChoice();

} // namespace toolkit::qt
