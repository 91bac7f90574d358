#include "platform/files/KeptMapping.h"

#include "base/MemoryLeft.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileLease.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

namespace {

// Within the time the system gives a lease's holder (45 s by default), memory and disk short at
// the break are asked for again, so that a writer waits rather than changing what the pane shows.
constexpr auto kRetryFor = std::chrono::seconds(40);
constexpr auto kRetryEvery = std::chrono::milliseconds(100);
// Bytes made our own at a time: the address space a break takes beyond the mapping.
constexpr std::size_t kOwnedPiece = std::size_t(64) << 20;

struct Keeper {
    std::shared_ptr<const MappedFile> mapped;
    std::size_t owned = 0;              // how much of it is ours, from its start
    std::unique_ptr<FileLease> lease;   // let go before the mapping goes
};

// Puts a copy of the mapping's bytes in fresh memory in place of the file's pages, at the same
// addresses, a piece at a time: readers on other threads go on reading and never see a change.
// A copy on write would not do: a truncated file takes even the pages copied from it.
bool OwnTheRest(Keeper &keeper)
{
    const std::string_view bytes = keeper.mapped->View();
    const auto pageSize = std::size_t(sysconf(_SC_PAGESIZE));
    while (keeper.owned < bytes.size()) {
        const std::size_t length = std::min(kOwnedPiece, bytes.size() - keeper.owned);
        const std::size_t pages = (length + pageSize - 1) / pageSize * pageSize;
        // Memory the system would give only by killing a program, this one perhaps, is short.
        if (const std::optional<std::uint64_t> left = base::MemoryLeftNow(); left && *left < pages)
            return false;
        void *const copy = mmap(nullptr, pages, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (copy == MAP_FAILED)
            return false;
        std::memcpy(copy, bytes.data() + keeper.owned, length);
        void *const place = const_cast<char *>(bytes.data() + keeper.owned);
        if (mprotect(copy, pages, PROT_READ) != 0
            || mremap(copy, pages, pages, MREMAP_MAYMOVE | MREMAP_FIXED, place) == MAP_FAILED) {
            munmap(copy, pages);
            return false;
        }
        keeper.owned += length;
    }
    return true;
}

// An unnamed file of ours on a disk's file system (a temporary file system would be memory
// again), gone with its last use.
FileDescriptor OpenSpill()
{
    const char *const temporary = std::getenv("TMPDIR");
    for (const char *folder : {"/var/tmp", temporary, "/tmp"}) {
        if (folder == nullptr)
            continue;
        FileDescriptor spill(open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
        if (spill.IsOpen())
            return spill;
    }
    return FileDescriptor(-1);
}

// Where memory is short, the rest of the bytes go to such a file, mapped in place as the copies
// are: pages that the system writes out and reads again rather than kill for. Its room is taken
// first, so that a full disk fails here, not at a read.
bool SpillTheRest(Keeper &keeper)
{
    const std::string_view bytes = keeper.mapped->View();
    const std::size_t from = keeper.owned;   // a whole number of pieces, so of pages
    const std::size_t length = bytes.size() - from;
    const FileDescriptor spill = OpenSpill();
    if (!spill.IsOpen() || fallocate(spill.Get(), 0, 0, off_t(length)) != 0)
        return false;
    for (std::size_t done = 0; done < length;) {
        const ssize_t written = write(spill.Get(), bytes.data() + from + done, std::min(length - done, kOwnedPiece));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += std::size_t(written);
    }
    void *const place = const_cast<char *>(bytes.data() + from);
    if (mmap(place, length, PROT_READ, MAP_PRIVATE | MAP_FIXED, spill.Get(), 0) == MAP_FAILED)
        return false;
    keeper.owned = bytes.size();
    return true;
}

void MakeOwn(Keeper &keeper)
{
    const auto giveUp = std::chrono::steady_clock::now() + kRetryFor;
    while (!OwnTheRest(keeper) && !SpillTheRest(keeper) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(kRetryEvery);
}

} // namespace

std::shared_ptr<const base::KeptBytes> KeepMapped(std::shared_ptr<const MappedFile> mapped, int descriptor)
{
    auto keeper = std::make_shared<Keeper>();
    keeper->mapped = std::move(mapped);
    keeper->lease = FileLease::Take(descriptor, [&own = *keeper] { MakeOwn(own); });
    if (!keeper->lease)
        return nullptr;
    const std::string_view bytes = keeper->mapped->View();
    return std::make_shared<const base::KeptBytes>(bytes, std::move(keeper));
}
