#pragma once

#include "pane/store/FontFamily.h"

#include <cstdint>
#include <optional>

namespace pane::store {

// The character formatting that the pane keeps and its file keeps: what a run of text is
// drawn with. Unset members stand for the pane's own font, size and colour.
struct CharFormat {
    FontFamily family;                   // empty: the pane's own font
    int halfPoints = 0;                  // 0: the pane's own size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<std::uint32_t> color;  // 0xRRGGBB; none: the pane's own colour
    bool operator==(const CharFormat &) const = default;
};

} // namespace pane::store
