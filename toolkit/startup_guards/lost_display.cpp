#include "toolkit/startup_guards/lost_display.h"

#include "toolkit/common/texts.h"
#include "toolkit/startup_guards/say.h"

#include <cstdlib>

#ifdef VENTARION_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace toolkit::guards {

namespace {

xcb_connection_t* watched = nullptr;
QByteArray watchedName;

} // namespace

void LostDisplay::watch(xcb_connection_t* connection, const QByteArray& display) noexcept
{
    watched = connection;
    watchedName = display;
}

void LostDisplay::close() noexcept
{
#ifdef VENTARION_HAVE_XCB
    if (watched)
        xcb_disconnect(watched);
#endif
    watched = nullptr;
}

bool LostDisplay::gone() noexcept
{
#ifdef VENTARION_HAVE_XCB
    if (!watched)
        return false;
    if (xcb_generic_event_t* event = xcb_poll_for_event(watched))
        std::free(event);
    return xcb_connection_has_error(watched) != 0;
#else
    return false;
#endif
}

void LostDisplay::report() noexcept
{
    // Qt would go on to exit(), running every static destructor against a display that is
    // gone, from inside whatever event loop was waiting; there is nothing to save.
    sayAndEnd(common::kLostDisplay, watchedName.constData());
}

} // namespace toolkit::guards
