// Measures how long a program takes from being spawned to the first frame drawn in its
// window, and its resident memory at that moment, against a baseline program, in
// alternating pairs on the current X display.
//
//   startup_bench PAIRS BASELINE PROGRAM [LAUNCHER]
//
// With a LAUNCHER (wine), both programs are started through it, as `LAUNCHER PROGRAM`; the
// launcher must become the program's process, as Wine's does, for its memory to be read.
// The first frame is the first XDamage report on a mapped top-level window of at least
// 64 x 64 pixels; top-level windows are watched from their creation on, so no drawing is
// missed. Run it on a display without a window manager (xvfb-run).
#include "bench/spawn.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double milliseconds = 0;
    long rssKiB = 0;
};

// Windows of a program that has ended vanish with their damage objects; that is expected.
int ignoreErrors(::Display*, XErrorEvent*)
{
    return 0;
}

long residentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

class XDisplay {
public:
    XDisplay() : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display) {
            std::fprintf(stderr, "no X display\n");
            std::exit(2);
        }
        int error = 0;
        if (!XDamageQueryExtension(m_display, &m_damageEvent, &error)) {
            std::fprintf(stderr, "the X server lacks the DAMAGE extension\n");
            std::exit(2);
        }
        XSetErrorHandler(ignoreErrors);
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, False);
    }
    ~XDisplay() { XCloseDisplay(m_display); }

    Sample measure(const char* program, const char* launcher)
    {
        drain();
        const auto start = Clock::now();
        const pid_t pid = bench::spawn(launcher, program);

        std::map<Window, Damage> watched;
        Sample sample;
        bool drawn = false;
        const auto deadline = start + std::chrono::seconds(30);
        while (!drawn) {
            if (!XPending(m_display)) {
                pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
                if (Clock::now() > deadline) {
                    std::fprintf(stderr, "%s drew nothing within 30 s\n", program);
                    std::exit(1);
                }
                poll(&fd, 1, 100);
                continue;
            }
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == CreateNotify) {
                const Window window = event.xcreatewindow.window;
                watched[window] = XDamageCreate(m_display, window, XDamageReportNonEmpty);
            } else if (event.type == m_damageEvent + XDamageNotify) {
                const auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&event);
                XWindowAttributes attributes;
                if (watched.count(damage->drawable) &&
                    XGetWindowAttributes(m_display, damage->drawable, &attributes) &&
                    attributes.map_state == IsViewable && attributes.width >= 64 &&
                    attributes.height >= 64) {
                    sample.milliseconds =
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                    sample.rssKiB = residentKiB(pid);
                    drawn = true;
                }
            }
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        drain();
        return sample;
    }

private:
    void drain()
    {
        XSync(m_display, False);
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
    }

    ::Display* m_display;
    int m_damageEvent = 0;
};

template <typename T> double median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2
               ? static_cast<double>(values[n / 2])
               : (static_cast<double>(values[n / 2 - 1]) + static_cast<double>(values[n / 2])) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s PAIRS BASELINE PROGRAM [LAUNCHER]\n", argv[0]);
        return 2;
    }
    const int pairs = std::max(1, std::atoi(argv[1]));
    const char* baseline = argv[2];
    const char* program = argv[3];
    const char* launcher = argc == 5 ? argv[4] : nullptr;
    XDisplay display;

    // One unmeasured start of each warms the file cache.
    display.measure(baseline, launcher);
    display.measure(program, launcher);

    std::vector<double> baseTimes, programTimes, ratios;
    std::vector<long> baseRss, programRss;
    std::printf("%4s  %12s %10s  %12s %10s\n", "pair", "baseline ms", "RSS KiB", "program ms",
                "RSS KiB");
    for (int pair = 0; pair < pairs; ++pair) {
        // Alternate which one goes first, so that drift hits both alike.
        Sample base, prog;
        if (pair % 2 == 0) {
            base = display.measure(baseline, launcher);
            prog = display.measure(program, launcher);
        } else {
            prog = display.measure(program, launcher);
            base = display.measure(baseline, launcher);
        }
        baseTimes.push_back(base.milliseconds);
        programTimes.push_back(prog.milliseconds);
        ratios.push_back(prog.milliseconds / base.milliseconds);
        baseRss.push_back(base.rssKiB);
        programRss.push_back(prog.rssKiB);
        std::printf("%4d  %12.1f %10ld  %12.1f %10ld\n", pair + 1, base.milliseconds, base.rssKiB,
                    prog.milliseconds, prog.rssKiB);
    }
    const double baseMs = median(baseTimes);
    const double progMs = median(programTimes);
    const double baseKiB = median(baseRss);
    const double progKiB = median(programRss);
    std::printf("\nmedian first frame: baseline %.1f ms, program %.1f ms, ratio %.2f "
                "(median of pair ratios %.2f)\n",
                baseMs, progMs, progMs / baseMs, median(ratios));
    std::printf("median resident memory: baseline %.0f KiB, program %.0f KiB, ratio %.2f\n",
                baseKiB, progKiB, progKiB / baseKiB);
    return 0;
}
