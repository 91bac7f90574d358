// The results file read on Linux: only a regular file, mapped, checked unchanged after the
// read, kept under a lease where its file system allows; a journal beside it finished first.
#include "platform/files/ResultsFile.h"

#include "base/FileDescriptor.h"
#include "base/MemoryLeft.h"
#include "platform/files/KeptMapping.h"
#include "platform/files/MappedFile.h"
#include "platform/files/ResultsFileErrors.h"
#include "platform/files/SaveJournal.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <new>
#include <optional>

namespace {

// Reads that a change interrupts before the file counts as one that keeps changing.
constexpr int kReadAttempts = 3;
// How long one attempt waits for the file to hold still.
constexpr std::chrono::milliseconds kSettleTime(100);

bool Earlier(const timespec &a, const timespec &b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool SameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// What tells one state of a file from another.
bool SameState(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
        && SameTime(a.st_mtim, b.st_mtim) && SameTime(a.st_ctim, b.st_ctim);
}

// Only a regular file is opened: a device or a FIFO is not opened at all (opening some devices
// acts on them), and the open cannot block should one be swapped in meanwhile.
base::FileDescriptor OpenRegularFile(const QByteArray &path, const QString &fileName)
{
    struct stat status {};
    if (stat(path.constData(), &status) != 0 || S_ISDIR(status.st_mode))
        throw OpenError(fileName);
    if (!S_ISREG(status.st_mode))
        throw LoadError();
    base::FileDescriptor file(open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen())
        throw OpenError(fileName);
    if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        throw LoadError();
    return file;
}

// A file the address space has no room for is a load refused for want of memory.
std::shared_ptr<const MappedFile> Map(const base::FileDescriptor &file, std::size_t size)
{
    try {
        return std::make_shared<const MappedFile>(file.Get(), size);
    } catch (const std::bad_alloc &) {
        throw base::MemoryRefused();
    }
}

struct stat StateOf(const base::FileDescriptor &file)
{
    struct stat status {};
    if (fstat(file.Get(), &status) != 0)
        throw LoadError();
    return status;
}

// The file's state once it has not changed within the current tick of the clock that stamps
// files, so that any later change shows as a new change time; nothing when it keeps changing.
// A file stamped ahead of our clock (a clock set back, a file server's) that holds still for
// the whole wait is taken as it is.
std::optional<struct stat> StateOnceStill(const base::FileDescriptor &file)
{
    timespec tick{};
    clock_getres(CLOCK_REALTIME_COARSE, &tick);
    const auto deadline = std::chrono::steady_clock::now() + kSettleTime;
    const struct stat first = StateOf(file);
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        const struct stat status = StateOf(file);
        if (Earlier(status.st_ctim, now))
            return status;
        if (std::chrono::steady_clock::now() > deadline)
            return SameState(first, status) ? std::optional(status) : std::nullopt;
        nanosleep(&tick, nullptr);
    }
}

// Whether the file read is still whole and in the state `before`, and its name still names it.
bool StillTheSame(const base::FileDescriptor &file, const QByteArray &path, const struct stat &before,
                  const MappedFile &mapped)
{
    char more = 0;
    struct stat after {};
    struct stat named {};
    return !mapped.Truncated() && pread(file.Get(), &more, 1, before.st_size) == 0 && fstat(file.Get(), &after) == 0
        && SameState(before, after) && stat(path.constData(), &named) == 0 && named.st_dev == before.st_dev
        && named.st_ino == before.st_ino;
}

} // namespace

void ReadResultsFile(const QString &fileName, const FileBytesUse &use)
{
    // A save killed while it overwrote the file is finished first: the list last saved is whole.
    // One that cannot be finished leaves a file that may be half rewritten: no load of it.
    if (!FinishInterruptedSave(fileName))
        throw LoadError();
    const QByteArray path = QFile::encodeName(fileName);
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        const base::FileDescriptor file = OpenRegularFile(path, fileName);
        const std::optional<struct stat> before = StateOnceStill(file);
        if (!before)
            continue;
        const std::shared_ptr<const MappedFile> mapped = Map(file, std::size_t(before->st_size));
        // The lease comes before the first read: a change made before it is one the check
        // after the read sees.
        const std::shared_ptr<const base::KeptBytes> kept = KeepMapped(mapped, file.Get());
        use(mapped->View(), kept);
        if (StillTheSame(file, path, *before, *mapped))
            return;
    }
    throw LoadError();
}

