#include "base/SpilledBytes.h"

#include "base/MemoryLeft.h"

#include <algorithm>
#include <string>

// Windows: the clipboard copies what it is given into memory of its own anyway, so the bytes are
// held in memory, while the memory left allows.

namespace base {
namespace {

constexpr std::uint64_t kRoomStep = std::uint64_t(64) << 20;

} // namespace

struct SpilledBytes::Store {
    std::string held;
    std::uint64_t room = 0;

    void MakeRoom(std::uint64_t needed)
    {
        if (needed <= room)
            return;
        const std::uint64_t wanted = std::max(needed, room + kRoomStep);
        RefuseUnlessMemoryFor(wanted - room);
        room = wanted;
    }
};

SpilledBytes::SpilledBytes(std::uint64_t expected) : store_(std::make_unique<Store>())
{
    store_->MakeRoom(expected);
    store_->held.reserve(std::size_t(expected));
}

SpilledBytes::~SpilledBytes() = default;

void SpilledBytes::Append(std::string_view bytes)
{
    store_->MakeRoom(store_->held.size() + bytes.size());
    store_->held.append(bytes);
}

std::string_view SpilledBytes::Finish()
{
    return store_->held;
}

} // namespace base
