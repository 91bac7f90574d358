#include "pane/store/IdIndex.h"

#include <algorithm>
#include <bit>

namespace pane::store {

// The tag's top bits after a multiplication that stirs them all, so that keys alike in their
// low bits (font numbers a power of two apart) do not pile up in one place.
std::size_t IdIndex::SlotOf(std::uint32_t tag) const
{
    return std::size_t((std::uint64_t(tag) * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(slots_.size())));
}

void IdIndex::Place(Slot slot)
{
    std::size_t at = SlotOf(slot.tag);
    while (slots_[at].id != kEmpty)
        at = (at + 1) & (slots_.size() - 1);
    slots_[at] = slot;
}

void IdIndex::Add(std::size_t hash, std::uint32_t id)
{
    if ((count_ + 1) * 4 > slots_.size() * 3) {
        std::vector<Slot> old(std::max<std::size_t>(16, slots_.size() * 2));
        old.swap(slots_);
        for (const Slot &slot : old) {
            if (slot.id != kEmpty)
                Place(slot);
        }
    }
    Place(Slot{id, TagOf(hash)});
    ++count_;
}

} // namespace pane::store
