/*
 * Judges from environment variables alone, without trying to connect, whether a display can be
 * expected.
 */
#include "toolkit/display.h"

#include <QtGlobal>

#include <cstdio>

namespace toolkit {

bool reportMissingDisplay()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // A variable set to an empty text counts as unset; one filled variable is enough to go on.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    std::fputs("ventarion: Keine Anzeige erreichbar: weder DISPLAY (X11) noch WAYLAND_DISPLAY "
               "(Wayland) ist gesetzt.\n",
               stderr);
    return true;
#else
    return false; // Windows and macOS always have their desktop
#endif
}

} // namespace toolkit
