#include "toolkit/qt/display.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#ifdef VENTARION_HAVE_XCB
#include <xcb/xcb.h>
#endif
#endif

namespace toolkit::qt {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)

namespace {

// Whether a compositor listens on the socket that a Wayland client would connect to: the name
// itself when it is a path, else the name in the user's runtime folder.
bool waylandAnswers(const QByteArray& display)
{
    QByteArray path = display;
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + '/' + display;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0)
        return true; // not the display's fault: left to Qt
    const bool answers =
        connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(socketFd);
    return answers;
}

void report(const QByteArray& reason)
{
    std::fprintf(stderr, "ventarion: Keine Anzeige erreichbar: %s\n", reason.constData());
}

} // namespace

DisplayCheck::DisplayCheck()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (x11.isEmpty() && wayland.isEmpty()) {
        report("weder DISPLAY (X11) noch WAYLAND_DISPLAY (Wayland) ist gesetzt.");
        m_missing = true;
        return;
    }
    // Qt tries Wayland first where both are set; a socket handed over by the compositor
    // always answers.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET") ||
        (!wayland.isEmpty() && waylandAnswers(wayland)) || (!x11.isEmpty() && xServerAnswers(x11)))
        return;

    const QByteArray x11Named = "die X11-Anzeige " + x11 + " (DISPLAY)";
    const QByteArray waylandNamed = "die Wayland-Anzeige " + wayland + " (WAYLAND_DISPLAY)";
    if (wayland.isEmpty())
        report(x11Named + " antwortet nicht.");
    else if (x11.isEmpty())
        report(waylandNamed + " antwortet nicht.");
    else
        report("weder " + x11Named + " noch " + waylandNamed + " antwortet.");
    m_missing = true;
}

// Whether an X client can open the display: the server listens and lets this user in. The
// connection stays open: an X server resets itself when its last client leaves, and Qt's
// connection, which follows at once, would meet the server in the middle of it.
bool DisplayCheck::xServerAnswers(const QByteArray& display)
{
#ifdef VENTARION_HAVE_XCB
    m_x11 = xcb_connect(display.constData(), nullptr);
    return xcb_connection_has_error(m_x11) == 0;
#else
    Q_UNUSED(display);
    return true; // left to Qt
#endif
}

DisplayCheck::~DisplayCheck()
{
#ifdef VENTARION_HAVE_XCB
    if (m_x11)
        xcb_disconnect(m_x11);
#endif
}

#else

// macOS always has its desktop.
DisplayCheck::DisplayCheck() = default;
DisplayCheck::~DisplayCheck() = default;

#endif

} // namespace toolkit::qt
