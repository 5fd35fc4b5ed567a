#include "toolkit/unix/open_file_limit.h"

#include "toolkit/application.h"

#if defined(__unix__)
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#endif

namespace toolkit::qt {

#if defined(__unix__)

namespace {

// The open window holds 12 under X11 with a session bus (the display check's connection and
// Qt's, the buses', the event loops' event descriptors, the standard three), and briefly one more
// while a plugin or a font cache is read; a desktop adds the accessibility bus and an input
// method's connection.
constexpr rlim_t kOpenFilesNeeded = 16;

} // namespace

void ensureRoomForOpenFiles() noexcept
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kOpenFilesNeeded)
        return;
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= kOpenFilesNeeded) {
        limit.rlim_cur = kOpenFilesNeeded;
        if (setrlimit(RLIMIT_NOFILE, &limit) == 0)
            return;
    }
    std::fprintf(stderr,
                 "ventarion: Das Programm braucht mindestens %llu offene Dateien, erlaubt sind "
                 "nur %llu (ulimit -n).\n",
                 static_cast<unsigned long long>(kOpenFilesNeeded),
                 static_cast<unsigned long long>(limit.rlim_cur));
    std::fflush(stderr);
    std::_Exit(toolkit::Application::kFailureExitCode);
}

#else

void ensureRoomForOpenFiles() noexcept {}

#endif

} // namespace toolkit::qt
