#include "toolkit/startup_guards/process_setup.h"

#include "toolkit/application.h"
#include "toolkit/common/texts.h"
#include "toolkit/startup_guards/open_file_limit.h"

#include <cstddef>

#include <csignal>
#include <cstring>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#include <pthread.h>
#endif

namespace toolkit::guards {

namespace {

#if defined(__GLIBC__)
// Qt's threads (the X connection's reader, the D-Bus connection's) need little stack, but
// get the C library's default, 8 MiB of address space each.
constexpr std::size_t kThreadStackSize = 1024 * 1024;

// Every thread that allocates would get an arena of its own, with 64 MiB of address space
// reserved for it: the three threads of a running window took the program from 91 MB to
// 222 MB. Under a limit on the address space, whether the program started then depended on
// where the C library could place an arena. A program this small gains nothing from
// allocating on several threads at once.
void useOneArenaAndSmallStacks() noexcept
{
    mallopt(M_ARENA_MAX, 1);
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return;
    if (pthread_attr_setstacksize(&attributes, kThreadStackSize) == 0)
        pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
}
#endif

// AddressSanitizer reports a crash itself, and better.
#if defined(__SANITIZE_ADDRESS__)
#define VENTARION_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VENTARION_SANITIZED 1
#endif
#endif

#if !defined(VENTARION_SANITIZED)
struct CrashSignal {
    int number;
    const char* report; // the whole line, as it goes to stderr
};

// The report's line for a crash of the kind named, made when the program is compiled.
template <std::size_t N> constexpr auto crashReport(const char (&kind)[N])
{
    return common::joined("ventarion: ", common::kFailureCause, " (", kind, ")",
                          common::kFailureEnd, "\n");
}

constexpr auto kSegmentationReport = crashReport("Speicherzugriffsfehler");
constexpr auto kBusReport = crashReport("Busfehler");
constexpr auto kArithmeticReport = crashReport("Rechenfehler");
constexpr auto kInstructionReport = crashReport("ungültiger Maschinenbefehl");
constexpr auto kAbortReport = crashReport("Abbruch");

constexpr CrashSignal kCrashSignals[] = {
    {SIGSEGV, kSegmentationReport.data()}, {SIGBUS, kBusReport.data()},
    {SIGFPE, kArithmeticReport.data()},    {SIGILL, kInstructionReport.data()},
    {SIGABRT, kAbortReport.data()},
};

// A crash from an overflowing stack needs a stack of its own to be reported on.
alignas(16) char crashStack[64 * 1024];

// Only what is safe in a signal handler: the line is written as it stands, and the process
// ends at once, with the status of every other failure.
extern "C" void reportCrash(int number)
{
    for (const CrashSignal& crash : kCrashSignals) {
        if (crash.number == number) {
            const ssize_t written = write(STDERR_FILENO, crash.report, std::strlen(crash.report));
            static_cast<void>(written);
            break;
        }
    }
    _exit(toolkit::Application::kFailureExitCode);
}

void reportCrashes() noexcept
{
    stack_t stack{};
    stack.ss_sp = crashStack;
    stack.ss_size = sizeof crashStack;
    const bool ownStack = sigaltstack(&stack, nullptr) == 0;
    struct sigaction action = {};
    action.sa_handler = reportCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | (ownStack ? SA_ONSTACK : 0);
    for (const CrashSignal& crash : kCrashSignals)
        sigaction(crash.number, &action, nullptr);
}
#endif

} // namespace

void setUpProcess() noexcept
{
    ensureRoomForOpenFiles();
#if defined(__GLIBC__)
    useOneArenaAndSmallStacks();
#endif
#if !defined(VENTARION_SANITIZED)
    reportCrashes();
#endif
}

} // namespace toolkit::guards
