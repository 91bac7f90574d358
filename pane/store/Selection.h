#pragma once

#include "pane/store/Position.h"

#include <algorithm>

namespace pane::store {

// A selection: from the anchor, where it began, to the caret, where it ends; empty when both
// are one place.
struct Selection {
    Position anchor = 0;
    Position caret = 0;
    Position Start() const { return std::min(anchor, caret); }
    Position End() const { return std::max(anchor, caret); }
    bool Empty() const { return anchor == caret; }
    bool operator==(const Selection &) const = default;
};

} // namespace pane::store
