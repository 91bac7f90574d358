#include "base/SpilledBytes.h"

#include "base/DiskSpill.h"
#include "base/MemoryLeft.h"
#include "base/Uninterrupted.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace base {
namespace {

// Fewer bytes than this stay in memory: a file for them would cost more than it saves.
constexpr std::uint64_t kSpilledPast = std::uint64_t(1) << 20;
// Written to the file a piece at a time; room on disk, and in memory, asked for ahead in steps.
constexpr std::size_t kPiece = std::size_t(4) << 20;
constexpr std::uint64_t kRoomStep = std::uint64_t(64) << 20;

} // namespace

struct SpilledBytes::Store {
    std::optional<FileDescriptor> spill;   // on disk, where it could be had
    std::string held;                      // the bytes: all of them in memory, or the piece not yet written
    std::uint64_t written = 0;             // to the file
    std::uint64_t room = 0;                // taken on disk, or asked for in memory
    const char *mapped = nullptr;
    std::uint64_t mappedLength = 0;

    bool OnDisk() const { return spill && spill->IsOpen(); }

    void MakeRoom(std::uint64_t needed)
    {
        if (needed <= room)
            return;
        const std::uint64_t wanted = std::max(needed, room + kRoomStep);
        if (!OnDisk())
            RefuseUnlessMemoryFor(wanted - room);
        else if (!ReserveDiskSpill(spill->Get(), wanted))
            throw MemoryRefused();
        room = wanted;
    }

    // Writes the piece held, and has the system start writing it out at once: pages being
    // written out are ones a memory cgroup waits for rather than kill, where pages merely dirty
    // could pile up unwritten.
    void WriteHeld()
    {
        for (std::size_t done = 0; done < held.size();) {
            const ssize_t wrote = Uninterrupted(
                [&] { return pwrite(spill->Get(), held.data() + done, held.size() - done, off_t(written + done)); });
            if (wrote <= 0)
                throw MemoryRefused();
            done += std::size_t(wrote);
        }
        sync_file_range(spill->Get(), off_t(written), off_t(held.size()), SYNC_FILE_RANGE_WRITE);
        written += held.size();
        held.clear();
    }
};

SpilledBytes::SpilledBytes(std::uint64_t expected) : store_(std::make_unique<Store>())
{
    if (expected >= kSpilledPast)
        store_->spill.emplace(OpenDiskSpill(expected));
    if (store_->OnDisk()) {
        store_->room = expected;
        store_->held.reserve(kPiece);
    } else {
        store_->MakeRoom(expected);
        store_->held.reserve(std::size_t(expected));
    }
}

SpilledBytes::~SpilledBytes()
{
    if (store_->mapped != nullptr)
        munmap(const_cast<char *>(store_->mapped), std::size_t(store_->mappedLength));
}

void SpilledBytes::Append(std::string_view bytes)
{
    Store &store = *store_;
    store.MakeRoom(store.written + store.held.size() + bytes.size());
    if (!store.OnDisk()) {
        store.held.append(bytes);
        return;
    }
    while (!bytes.empty()) {
        const std::size_t part = std::min(bytes.size(), kPiece - store.held.size());
        store.held.append(bytes.substr(0, part));
        bytes.remove_prefix(part);
        if (store.held.size() == kPiece)
            store.WriteHeld();
    }
}

std::string_view SpilledBytes::Finish()
{
    Store &store = *store_;
    if (!store.OnDisk())
        return store.held;
    store.WriteHeld();
    // The room taken beyond the end goes back to the disk.
    Uninterrupted([&] { return ftruncate(store.spill->Get(), off_t(store.written)); });
    if (store.written == 0)
        return {};
    void *const mapped = mmap(nullptr, std::size_t(store.written), PROT_READ, MAP_SHARED, store.spill->Get(), 0);
    if (mapped == MAP_FAILED)
        throw MemoryRefused();
    store.mapped = static_cast<const char *>(mapped);
    store.mappedLength = store.written;
    std::string().swap(store.held);
    return {store.mapped, std::size_t(store.written)};
}

} // namespace base
