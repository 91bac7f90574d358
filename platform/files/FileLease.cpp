#include "platform/files/FileLease.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

// The system tells of a break with a signal carrying the descriptor; the handler passes the
// descriptor through a pipe to a thread of ours, which makes the bytes ours and lets the lease go
// however busy the window is. A real-time signal, which nothing else of ours uses, queues rather
// than merges.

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

// Lives for the whole run: the thread that reads its pipe never ends.
struct Leases {
    std::mutex mutex;
    std::vector<FileLease::Held *> held;
    int pipe[2] = {-1, -1};
};

std::atomic<Leases *> leases{nullptr};
std::once_flag started;

void OnBreakSignal(int, siginfo_t *info, void *)
{
    const int saved = errno;
    const int descriptor = info->si_fd;
    [[maybe_unused]] const ssize_t written = write(leases.load()->pipe[1], &descriptor, sizeof descriptor);
    errno = saved;
}

void Release(FileLease::Held &held)
{
    if (held.released)
        return;
    held.onBreak();
    fcntl(held.descriptor, F_SETLEASE, F_UNLCK);
    held.released = true;
}

void AnswerBreaks(Leases &all)
{
    for (;;) {
        int descriptor = -1;
        const ssize_t got = read(all.pipe[0], &descriptor, sizeof descriptor);
        if (got != sizeof descriptor)
            continue;
        const std::lock_guard lock(all.mutex);
        for (FileLease::Held *held : all.held) {
            // A descriptor closed and opened again since the signal holds a lease not broken.
            if (held->descriptor == descriptor && fcntl(descriptor, F_GETLEASE) != F_RDLCK)
                Release(*held);
        }
    }
}

void Start()
{
    auto *made = new Leases;
    if (pipe2(made->pipe, O_CLOEXEC) != 0) {
        delete made;
        return;
    }
    fcntl(made->pipe[1], F_SETFL, O_NONBLOCK);
    leases.store(made);
    struct sigaction action {};
    action.sa_sigaction = OnBreakSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(BreakSignal(), &action, nullptr);
    std::thread(AnswerBreaks, std::ref(*made)).detach();
}

} // namespace

std::unique_ptr<FileLease> FileLease::Take(int descriptor, std::function<void()> onBreak)
{
    std::call_once(started, Start);
    Leases *const all = leases.load();
    if (!all)
        return nullptr;
    struct stat status {};
    const int own = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return nullptr;
    // The lease tells the thread that took it, which may end long before the lease does: the
    // whole process is told instead.
    const f_owner_ex process{F_OWNER_PID, getpid()};
    if (fstat(own, &status) != 0 || fcntl(own, F_SETSIG, BreakSignal()) != 0 || fcntl(own, F_SETLEASE, F_RDLCK) != 0
        || fcntl(own, F_SETOWN_EX, &process) != 0) {
        close(own);
        return nullptr;
    }
    auto held = std::make_unique<Held>(Held{own, status.st_dev, status.st_ino, std::move(onBreak)});
    const std::lock_guard lock(all->mutex);
    all->held.push_back(held.get());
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
    fcntl(held_->descriptor, F_SETLEASE, F_UNLCK);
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
