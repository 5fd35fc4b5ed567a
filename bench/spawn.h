#pragma once

#include <cstdio>
#include <sys/types.h>
#include <unistd.h>

namespace bench {

// Starts program, through launcher (wine, say) where one is given; the child's exit status is
// 127 where neither could be run.
inline pid_t spawn(const char* launcher, const char* program)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (launcher)
            execlp(launcher, launcher, program, static_cast<char*>(nullptr));
        else
            execl(program, program, static_cast<char*>(nullptr));
        std::perror(launcher ? launcher : program);
        _exit(127);
    }
    return pid;
}

} // namespace bench
