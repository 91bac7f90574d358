// Each watched call traps into a handler of ours (seccomp), which counts it and either fails it
// or makes it itself, from one instruction the filter lets through: the same call, the same
// arguments, from any thread, without a second process.
#include "tests/platform/FaultPoint.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// A system call made from the one place the filter allows: number, then up to six arguments.
extern "C" long QuorvaneMakeCall(long number, long a, long b, long c, long d, long e, long f);
extern "C" const char QuorvaneAfterCall[];
asm(R"(
    .text
    .globl QuorvaneMakeCall
    .type QuorvaneMakeCall, @function
QuorvaneMakeCall:
    movq %rdi, %rax
    movq %rsi, %rdi
    movq %rdx, %rsi
    movq %rcx, %rdx
    movq %r8, %r10
    movq %r9, %r8
    movq 8(%rsp), %r9
    syscall
    .globl QuorvaneAfterCall
QuorvaneAfterCall:
    ret
    .size QuorvaneMakeCall, .-QuorvaneMakeCall
)");

namespace {

std::atomic<long> counted{0};
long failing = 0;
long failingTimes = 0;
int failure = 0;

void OnWatchedCall(int, siginfo_t *info, void *context)
{
    auto &registers = static_cast<ucontext_t *>(context)->uc_mcontext.gregs;
    const long call = counted.fetch_add(1) + 1;
    if (failing > 0 && call >= failing && call - failing < failingTimes) {
        registers[REG_RAX] = -failure;
        return;
    }
    registers[REG_RAX] = QuorvaneMakeCall(info->si_syscall, registers[REG_RDI], registers[REG_RSI], registers[REG_RDX],
                                          registers[REG_R10], registers[REG_R8], registers[REG_R9]);
}

} // namespace

void FailNthCall(const std::vector<long> &calls, long nth, int error, long times)
{
    failing = nth;
    failingTimes = times;
    failure = error;
    struct sigaction action {};
    action.sa_sigaction = OnWatchedCall;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigaction(SIGSYS, &action, nullptr);
    // The call from our own instruction passes: compare both halves of the address after it.
    const auto after = reinterpret_cast<std::uint64_t>(QuorvaneAfterCall);
    const auto low = std::uint32_t(after);
    const auto high = std::uint32_t(after >> 32);
    const std::uint32_t pointer = offsetof(seccomp_data, instruction_pointer);
    std::vector<sock_filter> filter{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, pointer),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, low, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, pointer + 4),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, high, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const long call : calls) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(call), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0
        || syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program) != 0)
        std::abort();
}

long CallsCounted()
{
    return counted.load();
}

const std::vector<long> &FileAndMemoryCalls()
{
    static const std::vector<long> calls{
        SYS_open, SYS_openat, SYS_close, SYS_read, SYS_pread64, SYS_write, SYS_pwrite64, SYS_lseek,
        SYS_stat, SYS_lstat, SYS_fstat, SYS_newfstatat, SYS_statx, SYS_fstatfs, SYS_statfs, SYS_readlink,
        SYS_readlinkat, SYS_getdents64, SYS_fsync, SYS_fdatasync, SYS_sync_file_range, SYS_ftruncate,
        SYS_fallocate, SYS_sendfile, SYS_copy_file_range, SYS_rename, SYS_renameat, SYS_renameat2, SYS_link,
        SYS_linkat, SYS_unlink, SYS_unlinkat, SYS_fchown, SYS_fchmod, SYS_fsetxattr, SYS_fgetxattr,
        SYS_flistxattr, SYS_fremovexattr, SYS_flock, SYS_fcntl, SYS_mmap, SYS_mremap, SYS_mprotect, SYS_munmap,
        SYS_madvise,
    };
    return calls;
}
