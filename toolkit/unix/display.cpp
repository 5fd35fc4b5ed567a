#include "toolkit/unix/display.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include "toolkit/unix/bounded_wait.h"
#include "toolkit/unix/runtime_folder.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/resource.h>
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

void report(const QByteArray& reason)
{
    std::fprintf(stderr, "ventarion: Keine Anzeige erreichbar: %s\n", reason.constData());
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

// Qt ends the program with an English line when the X server goes away under it; the X11
// display that it used for the German one instead.
QByteArray& brokenDisplayName()
{
    static QByteArray name;
    return name;
}

#ifdef VENTARION_HAVE_XCB
// The display check's own connection to the X server, kept while the program runs. Nothing
// else reads it, so reading it shows at once whether the server is still there.
xcb_connection_t*& checkConnection()
{
    static xcb_connection_t* connection = nullptr;
    return connection;
}
#endif

// Whether the X server that the program uses has gone away.
bool xServerGone()
{
#ifdef VENTARION_HAVE_XCB
    xcb_connection_t* connection = checkConnection();
    if (!connection)
        return false;
    // A server that has gone leaves the connection's end to be read.
    if (xcb_generic_event_t* event = xcb_poll_for_event(connection))
        std::free(event);
    return xcb_connection_has_error(connection) != 0;
#else
    return false;
#endif
}

[[noreturn]] void reportLostDisplay()
{
    std::fprintf(stderr,
                 "ventarion: Die Verbindung zur X11-Anzeige %s (DISPLAY) ist abgebrochen; "
                 "das Programm wird beendet.\n",
                 brokenDisplayName().constData());
    // Qt would go on to exit(), running every static destructor against a display that is
    // gone, from inside whatever event loop was waiting; there is nothing to save.
    std::fflush(stderr);
    std::_Exit(1);
}

// Qt's words while its platform plugin starts, kept until it is known whether the plugin found
// a screen: one that found none would name it in English several times before aborting.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

std::optional<QList<HeldMessage>>& heldMessages()
{
    static std::optional<QList<HeldMessage>> held;
    return held;
}

QtMessageHandler& qtHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// The platform plugins that Qt could not load or find, in the order it tried them.
QStringList& unloadedPlugins()
{
    static QStringList names;
    return names;
}

// Qt's last words when it can load no platform plugin, in German: which ones, and why.
[[noreturn]] void reportUnloadedPlugins()
{
    const QByteArray names = unloadedPlugins().join(QLatin1String("“, „")).toLocal8Bit();
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        std::fprintf(stderr,
                     "ventarion: Qt kann das Anzeigemodul „%s“ nicht laden; vermutlich reicht der "
                     "Speicher nicht: der Adressraum ist auf %llu KiB begrenzt (ulimit -v).\n",
                     names.constData(), static_cast<unsigned long long>(limit.rlim_cur / 1024));
    } else {
        std::fprintf(stderr,
                     "ventarion: Qt kann das Anzeigemodul „%s“ nicht laden; die Qt-Installation "
                     "ist unvollständig, oder QT_QPA_PLATFORM nennt ein unbekanntes Modul.\n",
                     names.constData());
    }
    std::fflush(stderr);
    std::_Exit(1);
}

void sayInGerman(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (isSparedRuntimeFolderMessage(message))
        return;
    // Qt names each platform plugin that it cannot load, and then aborts when none is left.
    if (message.startsWith(QLatin1String("Could not load the Qt platform plugin \"")) ||
        message.startsWith(QLatin1String("Could not find the Qt platform plugin \""))) {
        unloadedPlugins().append(message.section(QLatin1Char('"'), 1, 1));
        return;
    }
    if (type == QtFatalMsg && !unloadedPlugins().isEmpty() &&
        message.contains(QLatin1String("no Qt platform plugin could be initialized")))
        reportUnloadedPlugins();
    // Qt's first word of a server that has gone may be a failed request of its X11 plugin,
    // before its own "The X11 connection broke".
    const bool fromX11Plugin =
        context.category && std::strncmp(context.category, "qt.qpa.xcb", 10) == 0;
    if (message.startsWith(QLatin1String("The X11 connection broke")) ||
        (fromX11Plugin && xServerGone()))
        reportLostDisplay();
    if (auto& held = heldMessages(); held && type != QtFatalMsg) {
        held->append({type, QByteArray(context.category), message});
        return;
    }
    if (qtHandler())
        qtHandler()(type, context, message);
}

} // namespace

void DisplayCheck::platformStarted()
{
    auto held = std::exchange(heldMessages(), std::nullopt);
    if (!QGuiApplication::primaryScreen()) {
        std::fprintf(stderr,
                     "ventarion: Keine Anzeige erreichbar: das Anzeigemodul „%s“ findet keinen "
                     "Bildschirm.\n",
                     QGuiApplication::platformName().toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (!held || !qtHandler())
        return;
    for (const HeldMessage& message : *held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qtHandler()(message.type, context, message.text);
    }
}

DisplayCheck::DisplayCheck()
{
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    brokenDisplayName() = x11;
    heldMessages().emplace();
    qtHandler() = qInstallMessageHandler(sayInGerman);
    spareRuntimeFolder();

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
                return; // a platform with no display of its own, or one this does not know
        }
    } else {
        if (x11.isEmpty() && wayland.isEmpty()) {
            report("weder DISPLAY (X11) noch WAYLAND_DISPLAY (Wayland) ist gesetzt.");
            m_missing = true;
            return;
        }
        // Qt tries Wayland first where both are set.
        if (!wayland.isEmpty())
            tried.append({Display::Wayland, wayland});
        if (!x11.isEmpty())
            tried.append({Display::X11, x11});
    }

    QList<QByteArray> failures;
    bool allSilent = true;
    for (const Display& display : tried) {
        if (display.kind == Display::Wayland) {
            // A socket handed over by the compositor always answers.
            if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET") || waylandAnswers(display.name))
                return;
            failures.append(named(display) + " antwortet nicht");
            continue;
        }
        if (display.name.isEmpty()) {
            failures.append("DISPLAY (X11) ist nicht gesetzt");
            allSilent = false;
            continue;
        }
        const XAnswer answer = xServerAnswers(display.name);
        if (answer == XAnswer::Answers)
            return;
        if (answer == XAnswer::Refuses) {
            failures.append(named(display) + " verweigert den Zugang");
            allSilent = false;
        } else if (answer == XAnswer::NoScreen) {
            failures.append(named(display) + " hat keinen Bildschirm " +
                            QByteArray::number(m_missingScreen));
            allSilent = false;
        } else {
            failures.append(named(display) + " antwortet nicht");
        }
    }
    if (tried.isEmpty())
        return;

    if (tried.size() == 2 && allSilent) {
        const bool x11First = tried[0].kind == Display::X11;
        report("weder " + named(tried[x11First ? 0 : 1]) + " noch " +
               named(tried[x11First ? 1 : 0]) + " antwortet.");
    } else {
        report(failures.join(", und ") + '.');
    }
    m_missing = true;
}

QByteArray DisplayCheck::named(const Display& display)
{
    if (display.kind == Display::X11)
        return "die X11-Anzeige " + display.name + " (DISPLAY)";
    if (display.byDefault)
        return "die Wayland-Anzeige " + display.name;
    return "die Wayland-Anzeige " + display.name + " (WAYLAND_DISPLAY)";
}

// Whether an X client can open the display: the server listens, answers in time and lets
// this user in. The connection stays open: an X server resets itself when its last client
// leaves, and Qt's connection, which follows at once, would meet the server in the middle of
// it.
DisplayCheck::XAnswer DisplayCheck::xServerAnswers(const QByteArray& display)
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
        m_x11 = attempt->connection;
        checkConnection() = m_x11;
        return XAnswer::Answers;
    }
    // The screen after the dot in DISPLAY, which the server does not have.
    const bool noScreen =
        xcb_connection_has_error(attempt->connection) == XCB_CONN_CLOSED_INVALID_SCREEN;
    xcb_disconnect(attempt->connection);
    if (noScreen) {
        m_missingScreen = attempt->screen;
        return XAnswer::NoScreen;
    }
    return refused ? XAnswer::Refuses : XAnswer::Silent;
#else
    Q_UNUSED(display);
    return XAnswer::Answers; // left to Qt
#endif
}

DisplayCheck::~DisplayCheck()
{
#ifdef VENTARION_HAVE_XCB
    if (m_x11) {
        checkConnection() = nullptr;
        xcb_disconnect(m_x11);
    }
#endif
}

#else

// macOS always has its desktop.
DisplayCheck::DisplayCheck() = default;
DisplayCheck::~DisplayCheck() = default;
void DisplayCheck::platformStarted() {}

#endif

} // namespace toolkit::qt
