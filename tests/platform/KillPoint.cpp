/*
 * Installs a seccomp filter that turns the chosen system calls into SIGSYS, whose handler then
 * ends the process with SIGKILL.
 */
#include "tests/platform/KillPoint.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <vector>

namespace {

void KillSelf(int)
{
    syscall(SYS_kill, getpid(), SIGKILL);
}

} // namespace

void KillAtNextCall(const std::vector<long> &calls)
{
    struct sigaction action {};
    action.sa_handler = KillSelf;
    // The handler must be in place before the filter starts trapping.
    sigaction(SIGSYS, &action, nullptr);
    // The process makes only native calls: the call number alone tells them apart.
    std::vector<sock_filter> filter{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (const long call : calls) {
        // A match falls through to the trap; otherwise that one statement is skipped.
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(call), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    // Without the first prctl, an unprivileged process may not install a filter.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        std::abort();
}
