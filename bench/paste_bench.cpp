// Measures how long a window leaves _NET_WM_PING unanswered after a long text is pasted into
// its focused entry box with Shift+Insert, against a plain box, in alternating pairs on the
// current X display. The bench owns the clipboard itself and hands the text over as one
// property; it pings the window every 5 ms and reports, per text size, the median of the
// longest wait for an answer after the key.
//
//   paste_bench PAIRS BASELINE PROGRAM [LAUNCHER]
//
// With a LAUNCHER (wine), both are started through it. Run it on a display without a window
// manager (where Wine maps its windows override-redirect); the keys go through xdotool.
#include "bench/spawn.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Xlib's default handler prints the error and ends the process. The windows used here belong to
// programs that get killed, so a request on one that has just vanished must not end the bench.
int ignoreErrors(::Display*, XErrorEvent*)
{
    return 0;
}

double msSince(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// SIGKILL cannot be caught or delayed, even by a program still busy with a paste; waitpid then
// reaps the child so that no zombie is left between runs.
void stop(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Drives one run at a time over a single X connection in a single thread. Since the bench is also
// the clipboard's owner, each wait loop passes its events to serve(); a loop that did not would
// leave the pasting program waiting for its text. Call resetServed() before each pasteOnce().
class Bench {
public:
    explicit Bench(::Display* display) : m_display(display), m_root(DefaultRootWindow(display))
    {
        XSetErrorHandler(ignoreErrors);
        // Qt answers a ping to the root with StructureNotify, Wine with SubstructureNotify.
        XSelectInput(display, m_root, SubstructureNotifyMask | StructureNotifyMask);
        // Never mapped: it exists because a selection needs an owner window, and requests for the
        // clipboard arrive as events for it.
        m_owner = XCreateSimpleWindow(display, m_root, 0, 0, 1, 1, 0, 0, 0);
        // Each name looked up in m_atoms must be in this list: operator[] would silently add a
        // missing one as 0, which is None.
        for (const char* name : {"CLIPBOARD", "TARGETS", "UTF8_STRING", "WM_PROTOCOLS",
                                 "_NET_WM_PING", "text/plain;charset=utf-8", "TIMESTAMP"})
            m_atoms[name] = XInternAtom(display, name, False);
    }

    // The longest wait, in ms, for an answer to a ping after Shift+Insert pasted text into
    // the focused box of a newly started program.
    double pasteOnce(const char* launcher, const char* program, const std::string& text)
    {
        // Only the address is kept, so the caller's string must outlive the run.
        m_text = &text;
        const pid_t pid = bench::spawn(launcher, program);
        const Window window = mappedWindow(Clock::now() + std::chrono::seconds(30));
        // Stays -1 when no window appeared or xdotool failed; main() drops the pair on a negative
        // value.
        double longest = -1;
        if (window) {
            settle(window, std::chrono::milliseconds(launcher ? 1500 : 500));
            // Without a window manager nobody else hands out the focus, and xdotool's key goes to
            // whichever window has it.
            XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
            XSetSelectionOwner(m_display, m_atoms["CLIPBOARD"], m_owner, CurrentTime);
            // Besides giving the program time, this gets the two requests above out of Xlib's
            // buffer (XPending flushes it) before xdotool, a separate client, sends the key.
            settle(window, std::chrono::milliseconds(100));
            // Blocks until xdotool has ended. Clipboard requests arriving meanwhile wait on the
            // connection until pingAfterKey() serves them.
            if (std::system("xdotool key --clearmodifiers shift+Insert") == 0)
                longest = pingAfterKey(window);
        }
        stop(pid);
        return longest;
    }

private:
    // Returns the first top-level window of at least 64 x 64 pixels that gets mapped, or 0 at the
    // deadline. The size test passes over small helper windows.
    Window mappedWindow(Clock::time_point deadline)
    {
        while (Clock::now() < deadline) {
            XEvent event;
            if (!waitEvent(event, 50))
                continue;
            // The root's substructure events report its direct children, so a match on m_root
            // means a top-level window.
            if (event.type == MapNotify && event.xmap.event == m_root) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(m_display, event.xmap.window, &attributes) &&
                    attributes.width >= 64 && attributes.height >= 64)
                    return event.xmap.window;
            }
            serve(event);
        }
        return 0;
    }

    // Waits, serving the clipboard and pinging nothing.
    void settle(Window, std::chrono::milliseconds time)
    {
        const auto until = Clock::now() + time;
        while (Clock::now() < until) {
            XEvent event;
            if (waitEvent(event, 10))
                serve(event);
        }
    }

    // Sends numbered pings and keeps the sending time of each until its answer comes back. The
    // result is the longest wait seen, counting pings that are still open.
    double pingAfterKey(Window window)
    {
        const auto started = Clock::now();
        std::map<long, Clock::time_point> sent;
        double longest = 0;
        long serial = 0;
        auto nextPing = started;
        auto quietSince = started;
        while (true) {
            const auto now = Clock::now();
            if (now >= nextPing) {
                XEvent ping{};
                ping.xclient.type = ClientMessage;
                ping.xclient.window = window;
                ping.xclient.message_type = m_atoms["WM_PROTOCOLS"];
                ping.xclient.format = 32;
                ping.xclient.data.l[0] = static_cast<long>(m_atoms["_NET_WM_PING"]);
                // The protocol has a timestamp in this field, and the client sends the message
                // back with its data unchanged, so a serial number here tells which ping an answer
                // belongs to.
                ping.xclient.data.l[1] = ++serial;
                ping.xclient.data.l[2] = static_cast<long>(window);
                // With an empty event mask the server delivers the event to the client that
                // created the window, whatever events it has selected.
                XSendEvent(m_display, window, False, NoEventMask, &ping);
                XFlush(m_display);
                sent[serial] = now;
                // Counted from now rather than from the last due time, so a slow pass is not
                // followed by a burst of pings.
                nextPing = now + std::chrono::milliseconds(5);
            }
            // An open ping counts with its age so far: sent at 100 ms and still unanswered at 340
            // ms, it raises the result to at least 240 ms.
            for (const auto& [number, when] : sent)
                longest = std::max(longest, msSince(when, now));
            // Holds only in a pass that sent no ping, as a new one is still in the map. Requiring
            // m_served keeps a run from ending before the text was handed over.
            if (sent.empty() && m_served && msSince(quietSince, now) > 500 &&
                msSince(started, now) > 1000)
                return longest;
            if (msSince(started, now) > 30000)
                return longest; // no answer for 30 s: the longest wait so far
            XEvent event;
            // The wait is 1 ms so that the next ping, due every 5 ms, goes out nearly on time.
            if (!waitEvent(event, 1))
                continue;
            if (event.type == ClientMessage &&
                event.xclient.message_type == m_atoms["WM_PROTOCOLS"] &&
                static_cast<Atom>(event.xclient.data.l[0]) == m_atoms["_NET_WM_PING"]) {
                const auto found = sent.find(event.xclient.data.l[1]);
                if (found != sent.end()) {
                    longest = std::max(longest, msSince(found->second, Clock::now()));
                    sent.erase(found);
                }
                if (sent.empty() && quietSince < started)
                    quietSince = Clock::now();
                continue;
            }
            serve(event);
        }
    }

    // XPending comes first because Xlib may already hold events in its own queue, where poll()
    // cannot see them. It is asked again after poll() since readable bytes need not amount to an
    // event. Returns false when none came in time.
    bool waitEvent(XEvent& event, int ms)
    {
        if (!XPending(m_display)) {
            pollfd readable{ConnectionNumber(m_display), POLLIN, 0};
            if (poll(&readable, 1, ms) != 1 || !XPending(m_display))
                return false;
        }
        XNextEvent(m_display, &event);
        return true;
    }

    // Hands the text over as the clipboard's owner: the targets, or the text in one property.
    void serve(const XEvent& event)
    {
        // Another client took the clipboard; taking it back ensures that the paste gets the
        // bench's text.
        if (event.type == SelectionClear) {
            XSetSelectionOwner(m_display, m_atoms["CLIPBOARD"], m_owner, CurrentTime);
            return;
        }
        if (event.type != SelectionRequest)
            return;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        // Old clients leave the property as None; the convention is then to use the target's name
        // as the property.
        reply.property = request.property ? request.property : request.target;
        if (request.target == m_atoms["TARGETS"]) {
            const Atom targets[] = {m_atoms["TARGETS"], m_atoms["UTF8_STRING"], XA_STRING,
                                    m_atoms["text/plain;charset=utf-8"]};
            // Format 32 means an array of C longs to Xlib, even where those have 64 bits, and Atom
            // is an unsigned long. The count of 4 must match the array.
            XChangeProperty(m_display, request.requestor, reply.property, XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(targets), 4);
        } else if (request.target == m_atoms["UTF8_STRING"] || request.target == XA_STRING ||
                   request.target == m_atoms["text/plain;charset=utf-8"]) {
            // The text is all ASCII digits, so the same bytes are valid for each of the three
            // targets. At 10 MiB the request is beyond the core protocol's limit of about 256 KiB
            // and depends on the BIG-REQUESTS extension, which Xlib uses by itself.
            XChangeProperty(m_display, request.requestor, reply.property, request.target, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(m_text->data()),
                            static_cast<int>(m_text->size()));
            m_served = true;
        } else {
            // None tells the requestor that the conversion was refused, so it does not wait for
            // data.
            reply.property = None;
        }
        // Sent only after the property is written, because the requestor reads the property as
        // soon as this event arrives.
        XSendEvent(m_display, request.requestor, False, NoEventMask,
                   reinterpret_cast<XEvent*>(&reply));
        XFlush(m_display);
    }

    ::Display* m_display;
    Window m_root;
    Window m_owner;
    std::map<std::string, Atom> m_atoms;
    const std::string* m_text = nullptr;
    bool m_served = false;

public:
    // m_served stays true once set; left over from an earlier run, it would let pingAfterKey()
    // return before this run's paste.
    void resetServed() { m_served = false; }
};

// Takes a copy, so sorting leaves the caller's order alone. The values must not be empty. {3, 1,
// 2} gives 2, and {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PAIRS BASELINE PROGRAM [LAUNCHER]\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for a text that is no number, which then becomes one pair.
    const int pairs = std::max(1, std::atoi(argv[1]));
    const char* baseline = argv[2];
    const char* program = argv[3];
    const char* launcher = argc > 4 ? argv[4] : nullptr;
    ::Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    Bench bench(display);
    std::printf("longest wait for _NET_WM_PING after Shift+Insert, median of %d pairs\n", pairs);
    std::printf("%10s %12s %12s %8s\n", "text", "plain (ms)", "program (ms)", "ratio");
    for (const std::size_t size :
         {std::size_t{1024}, std::size_t{100 * 1024}, std::size_t{10 * 1024 * 1024}}) {
        std::string text(size, '0');
        for (std::size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>('0' + i % 10);
        std::vector<double> plain, own, ratios;
        for (int pair = 0; pair < pairs; ++pair) {
            bench.resetServed();
            const double a = bench.pasteOnce(launcher, baseline, text);
            bench.resetServed();
            const double b = bench.pasteOnce(launcher, program, text);
            // One failed run drops both values, so the three vectors stay equally long and each
            // ratio compares runs of the same pair.
            if (a < 0 || b < 0) {
                std::fprintf(stderr, "pair %d at %zu bytes: no window or no key\n", pair, size);
                continue;
            }
            plain.push_back(a);
            own.push_back(b);
            // A baseline under 1 ms counts as 1 ms, so that tiny waits do not inflate the ratio: 3
            // ms against 0.4 ms gives 3.0, not 7.5.
            ratios.push_back(b / std::max(a, 1.0));
        }
        // median() needs at least one value; the remaining sizes are not tried either.
        if (plain.empty())
            return 1;
        std::printf("%8zu B %12.1f %12.1f %8.2f\n", size, median(plain), median(own),
                    median(ratios));
        std::fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
