#include "platform/files/MappedFile.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

namespace {

// The mappings alive at one time: a load has one, and a document refers to a few at the most
// (its own, the clipboard's, one being loaded).
constexpr int kGuards = 64;

struct Guard {
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> truncated{false};
};

Guard guards[kGuards];
std::uintptr_t pageSize = 4096;
struct sigaction previousHandler {};
std::once_flag handlerInstalled;

// The one handler of SIGBUS: a fault inside a guarded mapping gets zero pages from there to the
// mapping's end and is read again; any other goes where it would have gone without us.
// Async-signal-safe: atomics and system calls only.
void OnBusError(int signalNumber, siginfo_t *info, void *context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Guard &guard : guards) {
        const std::uintptr_t end = guard.end.load(std::memory_order_acquire);
        if (address < guard.begin.load(std::memory_order_acquire) || address >= end)
            continue;
        const std::uintptr_t page = address & ~(pageSize - 1);
        if (mmap(reinterpret_cast<void *>(page), end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0)
            == MAP_FAILED)
            break;
        guard.truncated.store(true, std::memory_order_release);
        return;
    }
    if ((previousHandler.sa_flags & SA_SIGINFO) != 0 && previousHandler.sa_sigaction != nullptr) {
        previousHandler.sa_sigaction(signalNumber, info, context);
    } else if (previousHandler.sa_handler != SIG_DFL && previousHandler.sa_handler != SIG_IGN) {
        previousHandler.sa_handler(signalNumber);
    } else {
        // Returning repeats the fault, which now ends the program as the system would have.
        signal(SIGBUS, SIG_DFL);
    }
}

void InstallHandler()
{
    pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &previousHandler);
}

int TakeGuard(const char *bytes, std::size_t size)
{
    std::call_once(handlerInstalled, InstallHandler);
    for (int index = 0; index < kGuards; ++index) {
        Guard &guard = guards[index];
        if (guard.taken.exchange(true, std::memory_order_acq_rel))
            continue;
        const auto begin = reinterpret_cast<std::uintptr_t>(bytes);
        guard.truncated.store(false, std::memory_order_relaxed);
        guard.begin.store(begin, std::memory_order_release);
        guard.end.store(begin + (size + pageSize - 1) / pageSize * pageSize, std::memory_order_release);
        return index;
    }
    return -1;
}

void ReleaseGuard(int index)
{
    Guard &guard = guards[index];
    guard.end.store(0, std::memory_order_release);
    guard.begin.store(0, std::memory_order_release);
    guard.taken.store(false, std::memory_order_release);
}

} // namespace

MappedFile::MappedFile(int descriptor, std::size_t size)
{
    if (size == 0)
        return;
    void *bytes = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (bytes == MAP_FAILED)
        throw std::bad_alloc();
    bytes_ = static_cast<const char *>(bytes);
    size_ = size;
    // Read once from start to end: the system reads ahead and lets pages behind go early.
    madvise(bytes, size, MADV_SEQUENTIAL);
    guard_ = TakeGuard(bytes_, size_);
    if (guard_ < 0) {
        munmap(bytes, size);
        throw std::bad_alloc();
    }
}

MappedFile::~MappedFile()
{
    if (size_ == 0)
        return;
    ReleaseGuard(guard_);
    munmap(const_cast<char *>(bytes_), size_);
}

bool MappedFile::Truncated() const
{
    return guard_ >= 0 && guards[guard_].truncated.load(std::memory_order_acquire);
}
