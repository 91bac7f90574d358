#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace pane::store {

// Finds a number by what it stands for, for a table that keeps the entries themselves: the
// caller gives each entry's hash and says whether an entry matches. Open addressing over
// slots of the id and its hash, at most three quarters full: millions of small entries cost
// a few bytes each rather than a node each, and a look-up reads an entry only when its hash
// matches.
class IdIndex {
public:
    // The id whose entry matches, among those added under `hash`.
    template <class Matches> std::optional<std::uint32_t> Find(std::size_t hash, Matches matches) const
    {
        if (slots_.empty())
            return std::nullopt;
        const std::uint32_t tag = TagOf(hash);
        for (std::size_t at = SlotOf(tag);; at = (at + 1) & (slots_.size() - 1)) {
            const Slot &slot = slots_[at];
            if (slot.id == kEmpty)
                return std::nullopt;
            if (slot.tag == tag && matches(slot.id))
                return slot.id;
        }
    }

    // Adds `id`, whose entry no id added matches, under `hash`.
    void Add(std::size_t hash, std::uint32_t id);

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
    struct Slot {
        std::uint32_t id = kEmpty;
        std::uint32_t tag = 0;   // the hash, folded to 32 bits
    };

    static std::uint32_t TagOf(std::size_t hash) { return std::uint32_t(std::uint64_t(hash) ^ std::uint64_t(hash) >> 32); }
    std::size_t SlotOf(std::uint32_t tag) const;
    void Place(Slot slot);

    std::vector<Slot> slots_;   // a power of two of them
    std::size_t count_ = 0;
};

} // namespace pane::store
