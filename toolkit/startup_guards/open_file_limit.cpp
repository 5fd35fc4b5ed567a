#include "toolkit/startup_guards/open_file_limit.h"

#include "toolkit/common/texts.h"
#include "toolkit/startup_guards/say.h"

#include <sys/resource.h>

namespace toolkit::guards {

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
    sayAndEnd(common::kTooFewFiles, static_cast<unsigned long long>(kOpenFilesNeeded),
              static_cast<unsigned long long>(limit.rlim_cur));
}

} // namespace toolkit::guards
