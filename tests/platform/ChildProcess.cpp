#include "tests/platform/ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

pid_t StartChild(const std::function<int()> &body)
{
    const pid_t child = fork();
    if (child != 0)
        return child;
    int code = 99;
    try {
        code = body();
    } catch (...) {
    }
    // No exit handlers: they belong to the test program, not to this copy of it.
    _exit(code);
}

int WaitFor(pid_t child)
{
    int status = 0;
    while (child > 0 && waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return child > 0 ? status : -1;
}

bool Killed(int status)
{
    return status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
