#include "platform/files/FileLease.h"

#include "base/Threads.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <vector>

// The system tells of a break with a signal carrying the descriptor, sent to a thread of ours
// that blocks it and waits for nothing else: it takes the signal as it comes, makes the bytes
// ours and lets the lease go, however busy the window is, and no handler runs anywhere. A
// real-time signal, which nothing else of ours uses, queues rather than merges; the rest of the
// program ignores it.

struct FileLease::Held {
    int descriptor;
    dev_t device;
    ino_t inode;
    std::function<void()> onBreak;
    bool released = false;
};

namespace {

int BreakSignal()
{
    return SIGRTMIN + 7;
}

// Lives for the whole run, as the thread that answers breaks does.
struct Leases {
    std::mutex mutex;
    std::vector<FileLease::Held *> held;
    pid_t answering = 0;   // the thread told of breaks
};

std::atomic<Leases *> leases{nullptr};
std::once_flag started;

// Lets the lease go; one that stays would hold the writer back until the system gives up on us.
void LetGo(int descriptor)
{
    for (int attempt = 0; attempt < 3; ++attempt)
        if (fcntl(descriptor, F_SETLEASE, F_UNLCK) == 0)
            return;
}

void Release(FileLease::Held &held)
{
    if (held.released)
        return;
    held.onBreak();
    LetGo(held.descriptor);
    held.released = true;
}

[[noreturn]] void AnswerBreaks(Leases &all, const sigset_t &breaks)
{
    for (;;) {
        siginfo_t info{};
        if (sigwaitinfo(&breaks, &info) < 0)
            continue;
        const std::lock_guard lock(all.mutex);
        for (FileLease::Held *held : all.held) {
            // A descriptor closed and opened again since the signal holds a lease not broken.
            if (held->descriptor == info.si_fd && fcntl(info.si_fd, F_GETLEASE) != F_RDLCK)
                Release(*held);
        }
    }
}

void Start()
{
    // Ignored wherever it is not blocked: a break told to any other thread is lost rather than
    // ending the program, and Take sees it.
    signal(BreakSignal(), SIG_IGN);
    auto *made = new Leases;
    std::promise<pid_t> answering;
    base::StartForTheProgram([&answering, made] {
        sigset_t breaks;
        sigemptyset(&breaks);
        sigaddset(&breaks, BreakSignal());
        pthread_sigmask(SIG_BLOCK, &breaks, nullptr);
        answering.set_value(gettid());
        AnswerBreaks(*made, breaks);
    });
    made->answering = answering.get_future().get();
    leases.store(made);
}

} // namespace

std::unique_ptr<FileLease> FileLease::Take(int descriptor, std::function<void()> onBreak)
{
    std::call_once(started, Start);
    Leases &all = *leases.load();
    struct stat status {};
    const int own = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (own < 0 || fstat(own, &status) != 0 || fcntl(own, F_SETSIG, BreakSignal()) != 0) {
        if (own >= 0)
            close(own);
        return nullptr;
    }
    // Held before the lease is taken: a break told at once waits for the lock, then finds it.
    auto held = std::make_unique<Held>(Held{own, status.st_dev, status.st_ino, std::move(onBreak)});
    const std::lock_guard lock(all.mutex);
    // The lease tells the thread that took it, which may end long before the lease does, or be
    // the one that waits for the break: the thread that answers is told instead. A break that
    // came before that was told to this thread, which ignores it: no lease then.
    const f_owner_ex answering{F_OWNER_TID, all.answering};
    if (fcntl(own, F_SETLEASE, F_RDLCK) != 0 || fcntl(own, F_SETOWN_EX, &answering) != 0
        || fcntl(own, F_GETLEASE) != F_RDLCK) {
        close(own);
        return nullptr;
    }
    all.held.push_back(held.get());
    return std::make_unique<FileLease>(std::move(held));
}

FileLease::FileLease(std::unique_ptr<Held> held) : held_(std::move(held)) {}

FileLease::~FileLease()
{
    Leases &all = *leases.load();
    {
        const std::lock_guard lock(all.mutex);
        std::erase(all.held, held_.get());
    }
    LetGo(held_->descriptor);
    close(held_->descriptor);
}

void FileLease::BreakOurs(dev_t device, ino_t inode)
{
    Leases *const all = leases.load();
    if (!all)
        return;
    const std::lock_guard lock(all->mutex);
    for (Held *held : all->held)
        if (held->device == device && held->inode == inode)
            Release(*held);
}
