/*
 * Runs a watchdog thread beside Qt's blocking clipboard requests on X11. The constructor arms one
 * process-wide watch and the destructor disarms it; if kPatience passes in between, the thread
 * sends Qt's own requestor window a refusal and repeats it until that round is over. Depth and
 * round, guarded by one mutex, carry the state from the arming thread to the watching one. Without
 * XCB, or on another platform plugin, arming does nothing.
 */
#include "toolkit/qt/clipboard_deadline.h"

#include "toolkit/common/paste.h"
#include "toolkit/qt/qt_assumptions.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#if defined(VENTARION_HAVE_XCB) && QT_CONFIG(xcb)
#define VENTARION_CLIPBOARD_DEADLINE 1
#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <xcb/xcb.h>
#endif

namespace toolkit::qt {

#ifdef VENTARION_CLIPBOARD_DEADLINE

namespace {

constexpr std::chrono::milliseconds kPatience = common::kPasteDeadline;
// Qt may ask again after a refusal, so the answer is repeated at this interval for as long as the
// deadline stays armed.
constexpr std::chrono::milliseconds kAnswerEvery{100};

// Watches, on a thread of its own, over the requests made while a deadline is armed. Qt's
// X connection may be used from any thread. Made once and never destroyed: its thread
// waits on it for the program's whole life.
class Watch {
public:
    explicit Watch(xcb_connection_t* connection) : m_connection(connection) {}

    static Watch* instance()
    {
        // A null result is kept too: where no watch could be made the first time, none is tried
        // again.
        static Watch* const watch = make();
        return watch;
    }

    void arm()
    {
        const std::lock_guard lock(m_mutex);
        // Only the outermost arming starts a round. With two nested deadlines the depth goes 0, 1,
        // 2 while the round rises once, so the inner one does not extend the patience.
        if (m_depth++ == 0)
            ++m_round;
        m_changed.notify_all();
    }

    void disarm()
    {
        const std::lock_guard lock(m_mutex);
        --m_depth;
        m_changed.notify_all();
    }

private:
    static Watch* make()
    {
        auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection())
            return nullptr;
        auto* watch = new Watch(x11->connection());
        try {
            std::thread([watch] { watch->run(); }).detach();
        } catch (const std::system_error&) {
            delete watch; // no thread to spare: Qt's own deadline holds
            return nullptr;
        }
        return watch;
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_depth > 0; });
            const std::uint64_t round = m_round;
            // The round catches a disarm and a new arming that both happen before this thread
            // wakes: the depth is 1 again, but the round has gone from, say, 4 to 5, and the new
            // deadline gets its full patience.
            const auto over = [&] { return m_depth == 0 || m_round != round; };
            if (m_changed.wait_for(lock, kPatience, over))
                continue;
            // Overdue: every request that Qt waits on from now on is refused.
            do {
                // Finding the requestor waits on the X server; with the mutex held, arm() and
                // disarm() would block their caller for as long.
                lock.unlock();
                answerRefused();
                lock.lock();
            } while (!m_changed.wait_for(lock, kAnswerEvery, over));
        }
    }

    // Tells Qt's requestor window that the owner refused, as an owner would.
    void answerRefused()
    {
        if (m_requestor == XCB_NONE)
            m_requestor = findRequestor();
        if (m_requestor == XCB_NONE)
            return;
        xcb_selection_notify_event_t refused{};
        refused.response_type = XCB_SELECTION_NOTIFY;
        refused.time = XCB_CURRENT_TIME;
        refused.requestor = m_requestor;
        refused.selection = XCB_ATOM_NONE;
        refused.target = XCB_ATOM_NONE;
        refused.property = XCB_ATOM_NONE;
        // An empty event mask sends the event to the client that created the window, here Qt's own
        // connection.
        xcb_send_event(m_connection, false, m_requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&refused));
        xcb_flush(m_connection);
    }

    // Among the top-level windows of this program's X client, the one Qt receives answers in.
    xcb_window_t findRequestor()
    {
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        const xcb_atom_t name = internAtom("_NET_WM_NAME");
        if (!setup || name == XCB_ATOM_NONE)
            return XCB_NONE;
        for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen)) {
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(
                m_connection, xcb_query_tree(m_connection, screen.data->root), nullptr);
            if (!tree)
                continue;
            const xcb_window_t* children = xcb_query_tree_children(tree);
            xcb_window_t found = XCB_NONE;
            for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
                // The bits outside the mask tell whose window it is: with base 0x2400000 and mask
                // 0x1fffff, window 0x2400007 gives 0x2400000 and is ours. Testing this first saves
                // asking the server for the names of other programs' windows.
                if ((children[i] & ~setup->resource_id_mask) == setup->resource_id_base &&
                    nameStarts(children[i], name, assumed::kClipboardRequestorTitle))
                    found = children[i];
            }
            std::free(tree);
            if (found)
                return found;
        }
        return XCB_NONE;
    }

    xcb_atom_t internAtom(const char* atomName)
    {
        const QByteArray text(atomName);
        // Asks for an existing atom only: if no client has named it yet, no window can bear it,
        // and the search ends with none.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection,
            xcb_intern_atom(m_connection, true, static_cast<std::uint16_t>(text.size()),
                            text.constData()),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    bool nameStarts(xcb_window_t window, xcb_atom_t nameAtom, const char* prefix)
    {
        // The length counts four-byte units, so 64 reads at most 256 bytes of the name.
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, false, window, nameAtom,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                                   nullptr);
        if (!reply)
            return false;
        const QByteArray value(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        return value.startsWith(prefix);
    }

    xcb_connection_t* const m_connection;
    xcb_window_t m_requestor = XCB_NONE; // the watch's thread alone
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_depth = 0;
    std::uint64_t m_round = 0;
};

} // namespace

ClipboardDeadline::ClipboardDeadline()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (Watch* watch = Watch::instance()) {
        watch->arm();
        // Remembered so that the destructor disarms only what was armed; instance() then returns
        // this same watch, not null.
        m_armed = true;
    }
}

ClipboardDeadline::~ClipboardDeadline()
{
    if (m_armed)
        Watch::instance()->disarm();
}

#else

ClipboardDeadline::ClipboardDeadline() = default;
ClipboardDeadline::~ClipboardDeadline() = default;

#endif

} // namespace toolkit::qt
