#include "platform/files/KeptMapping.h"

#include "base/DiskSpill.h"
#include "base/MemoryLeft.h"
#include "base/Uninterrupted.h"
#include "platform/files/FileLease.h"
#include "platform/files/ResultsFile.h"
#include "platform/HandlerCall.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Within the time the system gives a lease's holder (45 s by default), a failed copy is tried
// again, so that a writer waits rather than changing what the pane shows.
constexpr auto kRetryFor = std::chrono::seconds(40);
constexpr auto kRetryEvery = std::chrono::milliseconds(100);
// Bytes made our own at a time: the address space a break takes beyond the mapping, and the
// most a copy to disk leaves unwritten (a memory cgroup cannot reclaim pages not yet written).
constexpr std::size_t kOwnedPiece = std::size_t(64) << 20;

// Where the system itself sees every write of the file, so that a lease hears of each writer.
// Not FUSE, overlay or network file systems: there a writer may be elsewhere (the folder under
// the mount, another machine) and the lease hears only of the opens made through this mount.
bool LeasesSeeEveryWriter(int descriptor)
{
    struct statfs system {};
    if (fstatfs(descriptor, &system) != 0)
        return false;
    switch (system.f_type) {
    case EXT4_SUPER_MAGIC:   // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case REISERFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
        return true;
    default:
        return false;
    }
}

// Shown on the window's thread, when there is a window.
void TellTheUser()
{
    if (QCoreApplication *const application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, [] { CallHandler([] { throw LoadError(); }); }, Qt::QueuedConnection);
}

// A loaded file's mapping, kept as read: room for a copy of it is taken on disk before anything
// refers to it, so that when the lease breaks its bytes always have somewhere to go.
class MappingKeeper final : public base::BytesKeeper {
public:
    MappingKeeper(std::shared_ptr<const MappedFile> mapped, int descriptor)
        : mapped_(std::move(mapped)), file_(fcntl(descriptor, F_DUPFD_CLOEXEC, 0)),
          intact_(std::int64_t(mapped_->View().size()))
    {
    }

    bool TakeLease()
    {
        if (file_.IsOpen())
            lease_ = FileLease::Take(file_.Get(), [this] { MakeOwn(); });
        return lease_ != nullptr;
    }

    bool Reserve() override
    {
        const std::lock_guard lock(mutex_);
        if (!reserved_ && !refused_) {
            spill_.emplace(base::OpenDiskSpill(mapped_->View().size()));
            reserved_ = spill_->IsOpen();
            refused_ = !reserved_;
        }
        return reserved_;
    }

    std::int64_t IntactLength() const override { return intact_.load(std::memory_order_acquire); }

private:
    // On the thread that answers breaks, before anyone may write the file.
    void MakeOwn()
    {
        const std::lock_guard lock(mutex_);
        if (!reserved_) {
            // Nothing refers to the bytes: the load reading them sees the change and reads again.
            refused_ = true;
            intact_.store(0, std::memory_order_release);
            return;
        }
        const auto giveUp = std::chrono::steady_clock::now() + kRetryFor;
        while (!OwnedInMemory() && !OwnOnDisk()) {
            if (std::chrono::steady_clock::now() >= giveUp) {
                Lose();
                return;
            }
            std::this_thread::sleep_for(kRetryEvery);
        }
    }

    // Nothing may leave the thread that answers breaks: memory short there is memory short.
    bool OwnedInMemory()
    {
        try {
            return OwnInMemory();
        } catch (const std::exception &) {
            return false;
        }
    }

    std::string_view Bytes() const { return mapped_->View(); }
    char *Place(std::size_t at) const { return const_cast<char *>(Bytes().data() + at); }

    // Puts a copy of the bytes in fresh memory in place of the file's pages, at the same
    // addresses, a piece at a time: readers on other threads go on reading and never see a
    // change. A copy on write would not do: a truncated file takes even the pages copied from it.
    bool OwnInMemory()
    {
        const auto pageSize = std::size_t(sysconf(_SC_PAGESIZE));
        while (owned_ < Bytes().size()) {
            const std::size_t length = std::min(kOwnedPiece, Bytes().size() - owned_);
            const std::size_t pages = (length + pageSize - 1) / pageSize * pageSize;
            // Memory the system would give only by killing a program, this one perhaps, is short;
            // as much again stays for the rest of the program.
            if (const std::optional<std::uint64_t> left = base::MemoryLeftNow(); left && *left < 2 * pages)
                return false;
            void *const copy = mmap(nullptr, pages, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (copy == MAP_FAILED)
                return false;
            std::memcpy(copy, Bytes().data() + owned_, length);
            if (mprotect(copy, pages, PROT_READ) != 0
                || mremap(copy, pages, pages, MREMAP_MAYMOVE | MREMAP_FIXED, Place(owned_)) == MAP_FAILED) {
                munmap(copy, pages);
                return false;
            }
            owned_ += length;
        }
        return true;
    }

    // The rest goes to the room taken on disk, at the same offsets, mapped in place as the copies
    // are, a piece at a time and each on disk before the next.
    bool OwnOnDisk()
    {
        const int spill = spill_->Get();
        while (owned_ < Bytes().size()) {
            const std::size_t length = std::min(kOwnedPiece, Bytes().size() - owned_);
            for (std::size_t done = 0; done < length;) {
                const ssize_t written = base::Uninterrupted([&] {
                    return pwrite(spill, Bytes().data() + owned_ + done, length - done, off_t(owned_ + done));
                });
                if (written <= 0)
                    return false;
                done += std::size_t(written);
            }
            if (base::Uninterrupted([&] {
                    return sync_file_range(spill, off_t(owned_), off_t(length),
                                           SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
                }) != 0)
                return false;
            // A mapping that fails in place may leave no pages there: the file's, still as read
            // while the lease holds, are put back.
            if (mmap(Place(owned_), length, PROT_READ, MAP_PRIVATE | MAP_FIXED, spill, off_t(owned_)) == MAP_FAILED) {
                mmap(Place(owned_), length, PROT_READ, MAP_PRIVATE | MAP_FIXED, file_.Get(), off_t(owned_));
                return false;
            }
            owned_ += length;
        }
        return true;
    }

    // Neither memory nor disk took the rest: what is not ours is never shown or saved as the
    // user's text once the writer changes it. Blank pages stand in its place, what refers to it
    // says it is lost, and the user is told.
    void Lose()
    {
        mmap(Place(owned_), Bytes().size() - owned_, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_ANONYMOUS, -1, 0);
        intact_.store(std::int64_t(owned_), std::memory_order_release);
        TellTheUser();
    }

    std::mutex mutex_;
    std::shared_ptr<const MappedFile> mapped_;
    base::FileDescriptor file_;   // the file itself, for its pages
    std::optional<base::FileDescriptor> spill_;
    bool reserved_ = false;
    bool refused_ = false;
    std::size_t owned_ = 0;   // how much of it is ours, from its start: whole pieces
    std::atomic<std::int64_t> intact_;
    std::unique_ptr<FileLease> lease_;   // let go first, before the mapping and the spill go
};

} // namespace

std::shared_ptr<const base::KeptBytes> KeepMapped(std::shared_ptr<const MappedFile> mapped, int descriptor)
{
    if (!LeasesSeeEveryWriter(descriptor))
        return nullptr;
    auto keeper = std::make_shared<MappingKeeper>(mapped, descriptor);
    if (!keeper->TakeLease())
        return nullptr;
    return std::make_shared<const base::KeptBytes>(mapped->View(), std::move(keeper));
}
