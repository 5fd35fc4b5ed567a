#include "toolkit/startup_guards/runtime_folder.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace toolkit::guards {

namespace {

// A file, so that nothing can be made under it, whoever runs the program.
constexpr char kNowhere[] = "/dev/null";

bool spared = false;

} // namespace

bool spareRuntimeFolder()
{
    // As Qt takes a runtime folder: the user's own, private.
    const QByteArray named = qgetenv("XDG_RUNTIME_DIR");
    struct stat folder = {};
    if (!named.isEmpty() && stat(named.constData(), &folder) == 0 && S_ISDIR(folder.st_mode) &&
        folder.st_uid == geteuid() && (folder.st_mode & 0777) == 0700)
        return false;
    spared = setenv("TMPDIR", kNowhere, 1) == 0;
    return spared;
}

bool runtimeFolderSpared() noexcept
{
    return spared;
}

} // namespace toolkit::guards
