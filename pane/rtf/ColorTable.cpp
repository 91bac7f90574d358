/*
 * Stores a list of colours as runs of equal neighbours: Add opens a run only when the colour
 * changes, and At finds the run that covers an index by binary search.
 */
#include "pane/rtf/ColorTable.h"

#include <algorithm>
#include <limits>

namespace pane::rtf {
namespace {

// \cfN's parameter stops there: later entries could never be used.
constexpr std::uint32_t kMaxEntries = std::uint32_t(std::numeric_limits<std::int32_t>::max()) + 1;

} // namespace

void ColorTable::Clear()
{
    runs_.clear();
    size_ = 0;
}

void ColorTable::Add(std::optional<std::uint32_t> color)
{
    if (size_ == kMaxEntries)
        return;
    const std::uint32_t value = color.value_or(kAuto);
    if (runs_.empty() || runs_.back().color != value)
        runs_.push_back(Run{size_, value});
    ++size_;
}

std::optional<std::uint32_t> ColorTable::At(std::size_t index) const
{
    if (index >= size_)
        return std::nullopt;
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), index,
                                        [](std::size_t i, const Run &run) { return i < run.first; });
    // A run before `after` exists, as the first one starts at 0. With runs starting at 0 and 3,
    // index 2 finds the second and steps back.
    const std::uint32_t value = std::prev(after)->color;
    return value == kAuto ? std::nullopt : std::optional<std::uint32_t>(value);
}

} // namespace pane::rtf
