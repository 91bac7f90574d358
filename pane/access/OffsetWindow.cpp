#include "pane/access/OffsetWindow.h"

#include <algorithm>
#include <climits>

namespace pane::access {

TextRange OffsetWindow::Range() const
{
    return {start_, end_};
}

int OffsetWindow::Count() const
{
    return access::ToOffset(end_ - start_);
}

int OffsetWindow::ToOffset(Position position) const
{
    return access::ToOffset(std::clamp(position, start_, end_) - start_);
}

Position OffsetWindow::FromOffset(int offset) const
{
    return start_ + std::min(access::FromOffset(document_, offset), end_ - start_);
}

TextRange OffsetWindow::Clip(TextRange range) const
{
    const Position from = std::clamp(range.from, start_, end_);
    return {from, std::clamp(range.to, from, end_)};
}

void OffsetWindow::Replaced(Position at, Position removed, Position inserted)
{
    // An edge past the removed text moves back with it; one inside it goes to where it was.
    const auto afterRemoval = [&](Position edge) { return edge <= at ? edge : std::max(at, edge - removed); };
    start_ = afterRemoval(start_);
    end_ = afterRemoval(end_);
    // Text inserted at an edge goes inside: typing at either end of the window is read there.
    if (at < start_)
        start_ += inserted;
    if (at <= end_)
        end_ += inserted;
}

bool OffsetWindow::HasRoomAround(Position caret) const
{
    const Position length = document_.Length();
    return end_ <= length && end_ - start_ <= INT_MAX && (start_ == 0 || caret >= start_ + kMargin)
        && (end_ == length || caret <= end_ - kMargin);
}

bool OffsetWindow::Follow(Position caret)
{
    const Position length = document_.Length();
    TextRange next = Range();
    if (length <= INT_MAX) {
        next = {0, length};
    } else if (!HasRoomAround(caret)) {
        const Position from = std::clamp(caret - kSpan / 2, Position(0), length - kSpan);
        next = {OutsideSurrogatePair(document_, from), OutsideSurrogatePair(document_, from + kSpan)};
    }
    const bool moved = next != Range();
    start_ = next.from;
    end_ = next.to;
    return moved;
}

} // namespace pane::access
