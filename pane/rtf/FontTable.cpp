/*
 * Keeps fonts in the order their numbers first come, and finds them through an index of entry
 * positions that both Set and Find ask by way of IdOf.
 */
#include "pane/rtf/FontTable.h"

namespace pane::rtf {
namespace {

std::size_t HashOf(int number) { return std::size_t(std::uint32_t(number)); }

} // namespace

std::optional<std::uint32_t> FontTable::IdOf(int number) const
{
    return index_.Find(HashOf(number), [&](std::uint32_t known) { return entries_[known].number == number; });
}

void FontTable::Set(int number, Font font)
{
    if (const std::optional<std::uint32_t> id = IdOf(number)) {
        entries_[*id].font = std::move(font);
        return;
    }
    // Only a new number gets this far: for a known one, even an empty font has replaced the old.
    if (font.family.empty() && font.codePage == 0)
        return;
    // The id is the position that the push below fills.
    index_.Add(HashOf(number), std::uint32_t(entries_.size()));
    entries_.push_back(Entry{std::move(font), number});
}

const FontTable::Font &FontTable::Find(int number) const
{
    static const Font kNothing;
    const std::optional<std::uint32_t> id = IdOf(number);
    return id ? entries_[*id].font : kNothing;
}

} // namespace pane::rtf
