#pragma once

#include "pane/view/ShownLines.h"

#include <cstdint>

namespace pane::view {

// A vertical scroll bar's range and place, in the ints it counts in.
struct ScrollBarState {
    int maximum = 0;
    int page = 1;
    int value = 0;
};

// Moves the viewport over the lines: by lines, to a line number, to show a place; and says
// where the scroll bar stands.
class Scroller {
public:
    Scroller(layout::LineBreaker &breaker, layout::LineIndex &index, ShownLines &shown);

    void ScrollLines(std::int64_t count);
    void ScrollToIndex(std::int64_t index);
    // Scrolls as little as needed for the line holding `at` to show whole.
    void EnsureVisible(Position at);
    std::int64_t LastTopIndex();

    ScrollBarState ScrollBar();
    // The scroll bar was moved to `value`.
    void ScrollBarMoved(int value);

private:
    // A scroll bar counts in ints: beyond that, each of its steps is several lines.
    int ScrollShift();

    layout::LineBreaker &breaker_;
    layout::LineIndex &index_;
    ShownLines &shown_;
};

} // namespace pane::view
