#include "toolkit/startup_guards/display_check.h"

#include "toolkit/common/texts.h"
#include "toolkit/startup_guards/bounded_wait.h"
#include "toolkit/startup_guards/lost_display.h"
#include "toolkit/startup_guards/say.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#ifdef VENTARION_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace toolkit::guards {

namespace {

struct Display {
    enum Kind { X11, Wayland } kind;
    QByteArray name;
    bool byDefault = false; // a name that Qt chooses, the variable being unset
};

enum class XAnswer { Answers, Refuses, Silent, NoScreen };

// An X server answers a new client at once; one that has not after this long is stopped,
// or is no X server at all.
constexpr std::chrono::seconds kAnswerDeadline{4};

// Whether a compositor answers on the socket that a Wayland client would connect to: the name
// itself when it is a path, else the name in the user's runtime folder. It is asked for a
// round trip, as Qt's first one, which would wait on a silent compositor forever.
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
    const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socketFd < 0)
        return true; // not the display's fault: left to Qt
    bool answers = false;
    if (connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        // wl_display.sync (object 1, request 0, 12 bytes) with a new callback, object 2:
        // the compositor answers with the callback's "done" at once.
        const std::uint32_t sync[] = {1, (12u << 16) | 0u, 2};
        if (send(socketFd, sync, sizeof sync, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof sync)) {
            pollfd reply{socketFd, POLLIN, 0};
            const auto deadline = std::chrono::milliseconds(kAnswerDeadline).count();
            char first;
            answers = poll(&reply, 1, static_cast<int>(deadline)) == 1 &&
                      recv(socketFd, &first, 1, MSG_PEEK) == 1;
        }
    }
    close(socketFd);
    return answers;
}

// What goes to stderr while this lives, kept instead. libxcb writes an X server's refusal
// there itself, in English.
class StderrCapture {
public:
    StderrCapture()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        std::fflush(stderr);
        m_saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (m_saved < 0 || dup2(ends[1], STDERR_FILENO) < 0) {
            if (m_saved >= 0)
                close(m_saved);
            close(ends[0]);
            close(ends[1]);
            m_saved = -1;
            return;
        }
        close(ends[1]);
        m_read = ends[0];
    }
    ~StderrCapture() { end(); }
    Q_DISABLE_COPY_MOVE(StderrCapture)

    // Gives stderr back and returns what was written to it meanwhile.
    QByteArray end()
    {
        QByteArray written;
        if (m_read < 0)
            return written;
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        char chunk[256];
        ssize_t size;
        while ((size = read(m_read, chunk, sizeof chunk)) > 0)
            written.append(chunk, size);
        close(m_read);
        m_read = -1;
        return written;
    }

private:
    int m_saved = -1;
    int m_read = -1;
};

// One of the German texts' formats with its arguments, as the bytes that go to stderr.
template <typename... Arguments> QByteArray worded(const char* format, Arguments... arguments)
{
    return QString::asprintf(format, arguments...).toUtf8();
}

QByteArray named(const Display& display)
{
    const char* format = display.kind == Display::X11 ? common::kX11Display
                         : display.byDefault          ? common::kWaylandDisplayByDefault
                                                      : common::kWaylandDisplay;
    return worded(format, display.name.constData());
}

// Whether an X client can open the display: the server listens, answers in time and lets
// this user in. The connection stays open: an X server resets itself when its last client
// leaves, and Qt's connection, which follows at once, would meet the server in the middle of
// it. Where the server lacks the screen after the dot in DISPLAY, that screen is given back.
XAnswer xServerAnswers(const QByteArray& display, int& missingScreen)
{
#ifdef VENTARION_HAVE_XCB
    // Owned by the attempt, which goes on alone when the server does not answer.
    struct Attempt {
        QByteArray display;
        xcb_connection_t* connection = nullptr;
        int screen = 0;
    };
    auto attempt = std::make_shared<Attempt>();
    attempt->display = display;
    StderrCapture capture;
    const bool finished = finishedWithin(kAnswerDeadline, [attempt] {
        attempt->connection = xcb_connect(attempt->display.constData(), &attempt->screen);
    });
    // libxcb says something only when the server answered with a refusal.
    const bool refused = !capture.end().isEmpty();
    if (!finished)
        return XAnswer::Silent;
    if (xcb_connection_has_error(attempt->connection) == 0) {
        LostDisplay::watch(attempt->connection, display);
        return XAnswer::Answers;
    }
    const bool noScreen =
        xcb_connection_has_error(attempt->connection) == XCB_CONN_CLOSED_INVALID_SCREEN;
    xcb_disconnect(attempt->connection);
    if (noScreen) {
        missingScreen = attempt->screen;
        return XAnswer::NoScreen;
    }
    return refused ? XAnswer::Refuses : XAnswer::Silent;
#else
    Q_UNUSED(display);
    Q_UNUSED(missingScreen);
    return XAnswer::Answers; // left to Qt
#endif
}

void report(const QByteArray& reason)
{
    say(common::kNoDisplay, reason.constData());
}

} // namespace

bool displayAnswers()
{
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");

    // The displays that Qt will try, in its order.
    QList<Display> tried;
    const QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (!platforms.isEmpty()) {
        for (QByteArray platform : platforms.split(';')) {
            // Options follow the name after a colon.
            if (const qsizetype options = platform.indexOf(':'); options >= 0)
                platform.truncate(options);
            platform = platform.trimmed();
            if (platform == "xcb")
                tried.append({Display::X11, x11});
            else if (platform.startsWith("wayland"))
                // Qt's Wayland client falls back on the usual socket name.
                tried.append({Display::Wayland, wayland.isEmpty() ? "wayland-0" : wayland,
                              wayland.isEmpty()});
            else if (!platform.isEmpty())
                return true; // a platform with no display of its own, or one this does not know
        }
    } else {
        if (x11.isEmpty() && wayland.isEmpty()) {
            report(common::kNoDisplayNamed);
            return false;
        }
        // Qt tries Wayland first where both are set.
        if (!wayland.isEmpty())
            tried.append({Display::Wayland, wayland});
        if (!x11.isEmpty())
            tried.append({Display::X11, x11});
    }

    QList<QByteArray> failures;
    bool allSilent = true;
    int missingScreen = 0;
    for (const Display& display : tried) {
        if (display.kind == Display::Wayland) {
            // A socket handed over by the compositor always answers.
            if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET") || waylandAnswers(display.name))
                return true;
            failures.append(worded(common::kDisplaySilent, named(display).constData()));
            continue;
        }
        if (display.name.isEmpty()) {
            failures.append(common::kX11DisplayUnset);
            allSilent = false;
            continue;
        }
        const XAnswer answer = xServerAnswers(display.name, missingScreen);
        if (answer == XAnswer::Answers)
            return true;
        if (answer == XAnswer::Refuses) {
            failures.append(worded(common::kDisplayRefuses, named(display).constData()));
            allSilent = false;
        } else if (answer == XAnswer::NoScreen) {
            failures.append(
                worded(common::kDisplayLacksScreen, named(display).constData(), missingScreen));
            allSilent = false;
        } else {
            failures.append(worded(common::kDisplaySilent, named(display).constData()));
        }
    }
    if (tried.isEmpty())
        return true;

    if (tried.size() == 2 && allSilent) {
        const bool x11First = tried[0].kind == Display::X11;
        report(worded(common::kNeitherDisplayAnswers, named(tried[x11First ? 0 : 1]).constData(),
                      named(tried[x11First ? 1 : 0]).constData()));
    } else {
        report(failures.join(common::kDisplayFailuresJoined) + '.');
    }
    return false;
}

bool waylandAnswers()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return true;
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    return waylandAnswers(wayland.isEmpty() ? QByteArrayLiteral("wayland-0") : wayland);
}

void requireScreen()
{
    if (!QGuiApplication::primaryScreen())
        sayAndEnd(common::kNoScreen, QGuiApplication::platformName().toLocal8Bit().constData());
}

} // namespace toolkit::guards
