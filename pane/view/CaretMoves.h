#pragma once

#include "pane/view/ShownLines.h"

#include <cstdint>

namespace pane::view {

// Where the keys that move by lines take the caret: the line's start and end, and the line
// above or below at the same x, on screen or not.
class CaretMoves {
public:
    CaretMoves(layout::LineIndex &index, layout::LineBreaker &breaker, layout::LineLayouts &layouts,
               ShownLines &shown);

    Position LineStartOf(Position at);
    Position LineEndOf(Position at);
    // The caret's x on its line, from the text's left edge.
    qreal XOf(Position at);
    // `lines` lines down (up when negative) at `x`. A move that runs out of lines stops on the
    // last (first) line at x or, `toEnds`, at the text's end (start), as a selection by
    // Shift+Down (Shift+Up) does in a rich edit.
    Position MoveVertically(Position at, qreal x, std::int64_t lines, bool toEnds = false);

private:
    layout::LineIndex &index_;
    layout::LineBreaker &breaker_;
    layout::LineLayouts &layouts_;
    ShownLines &shown_;
};

} // namespace pane::view
