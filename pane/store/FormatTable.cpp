#include "pane/store/FormatTable.h"

#include <functional>
#include <string_view>

namespace pane::store {

std::size_t FormatTable::Hash::operator()(const CharFormat &format) const
{
    std::size_t hash = std::hash<std::u16string_view>()(format.family);
    const std::uint64_t flags = std::uint64_t(format.halfPoints) << 35 | std::uint64_t(format.bold) << 34
        | std::uint64_t(format.italic) << 33 | std::uint64_t(format.underline) << 32
        | (format.color ? (std::uint64_t(1) << 31 | *format.color) : 0);
    return hash ^ (std::hash<std::uint64_t>()(flags) + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2));
}

FormatTable::FormatTable()
{
    Intern(CharFormat{});
}

FormatId FormatTable::Intern(const CharFormat &format)
{
    const auto [entry, added] = ids_.try_emplace(format, FormatId(formats_.size()));
    if (added)
        formats_.push_back(format);
    return entry->second;
}

} // namespace pane::store
