/*
 * Gives each distinct character format a number, and hands the same number back when an equal
 * format comes again. Intern hashes the format and asks the index for candidates, which are
 * compared in full, so a hash collision costs time but never merges two formats. Equal formats
 * must hash alike, or one would get two numbers.
 */
#include "pane/store/FormatTable.h"

#include <functional>
#include <string_view>

namespace pane::store {
namespace {

// Hashes the name, not the pointer, so families made separately from one name meet.
std::size_t HashOf(const FontFamily &family)
{
    return std::hash<std::u16string_view>()(family.Name());
}

// What formats added to the first ones hold: strike, script, hidden text, notes, highlight, a
// paragraph's format.
std::size_t HashOfMore(const CharFormat &format)
{
    // The 16-bit cast confines a negative raise to bits 40 to 55; widened directly, -1 would set
    // every bit above too.
    const std::uint64_t more = std::uint64_t(format.strike) << 62 | std::uint64_t(format.script) << 60
        | std::uint64_t(format.hidden) << 59 | std::uint64_t(format.note) << 57
        | std::uint64_t(std::uint16_t(format.raise)) << 40 | format.highlight;
    return std::hash<std::uint64_t>()(more) ^ format.paragraph.Hash();
}

std::size_t HashOf(const CharFormat &format)
{
    const std::size_t hash = HashOf(format.family) ^ HashOfMore(format);
    // Bit 31 marks that a colour is set, which keeps colour 0 apart from none.
    const std::uint64_t flags = std::uint64_t(format.halfPoints) << 35 | std::uint64_t(format.bold) << 34
        | std::uint64_t(format.italic) << 33 | std::uint64_t(format.underline) << 32
        | (format.color ? (std::uint64_t(1) << 31 | *format.color) : 0);
    return hash ^ (std::hash<std::uint64_t>()(flags) + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2));
}

} // namespace

FormatTable::FormatTable()
{
    // The first format interned gets number 0, which kPaneFormat relies on.
    Intern(CharFormat{});
}

FormatId FormatTable::Intern(const CharFormat &format)
{
    const std::size_t hash = HashOf(format);
    const auto same = [&](std::uint32_t known) { return formats_[known] == format; };
    if (const std::optional<std::uint32_t> id = formatIds_.Find(hash, same))
        return *id;
    const FormatId id = FormatId(formats_.size());
    CharFormat kept = format;
    kept.family = Shared(format.family);
    formats_.push_back(std::move(kept));
    formatIds_.Add(hash, id);
    return id;
}

FontFamily FormatTable::Shared(const FontFamily &family)
{
    if (family.Empty())
        return family;
    const std::size_t hash = HashOf(family);
    const auto same = [&](std::uint32_t known) { return families_[known] == family; };
    if (const std::optional<std::uint32_t> id = familyIds_.Find(hash, same))
        return families_[*id];
    // The number is the size before the push, so the family lands at the index just added.
    familyIds_.Add(hash, std::uint32_t(families_.size()));
    families_.push_back(family);
    return family;
}

} // namespace pane::store
