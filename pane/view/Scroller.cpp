/*
 * Decides which line stands at the top of the viewport and hands it to ShownLines::SetTop; the
 * lines themselves are laid out when next asked for. Short moves walk line by line and long ones
 * look the line up by its number. The scroll bar works on the same numbers, scaled down to fit an
 * int.
 */
#include "pane/view/Scroller.h"

#include <algorithm>
#include <climits>

namespace pane::view {
namespace {

// Scrolling more lines than this (the thumb dragged) goes by line numbers rather than line
// by line, so that it takes as long over a whole list as over a page.
constexpr std::int64_t kLineByLineLimit = 256;

} // namespace

Scroller::Scroller(layout::LineBreaker &breaker, layout::LineIndex &index, ShownLines &shown)
    : breaker_(breaker), index_(index), shown_(shown)
{
}

std::int64_t Scroller::LastTopIndex()
{
    // With 100 lines and 30 showing whole, the last top is 70. The 30 is counted from the lines
    // shown now, so the result varies with their heights.
    return std::max<std::int64_t>(index_.LineCount() - shown_.WholeLineCount(), 0);
}

void Scroller::ScrollLines(std::int64_t count)
{
    const layout::LineIndex::LinePlace top = shown_.Top();
    if (count > kLineByLineLimit || count < -kLineByLineLimit) {
        ScrollToIndex(top.index + count);
    } else if (count > 0) {
        // Scrolling down must not pull the top back up: at top 90 with a last top of 80, the
        // target stays 90.
        const std::int64_t target = std::min(top.index + count, std::max(LastTopIndex(), top.index));
        std::int64_t left = target - top.index;
        layout::LineIndex::LinePlace place = top;
        breaker_.ForEachLine(top.start, [&](const layout::LineSpan &line) {
            place.start = line.start;
            return left-- > 0 && line.next > line.start;
        });
        place.index = target - std::max<std::int64_t>(left, 0);
        shown_.SetTop(place);
    } else if (count < 0) {
        layout::LineIndex::LinePlace place = top;
        for (std::int64_t left = -count; left > 0 && place.start > 0; --left)
            place = index_.LineAt(place.start - 1);
        shown_.SetTop(place);
    }
}

void Scroller::ScrollToIndex(std::int64_t index)
{
    shown_.SetTop(index_.LineNumbered(std::clamp<std::int64_t>(index, 0, LastTopIndex())));
}

void Scroller::EnsureVisible(Position at)
{
    const layout::LineIndex::LinePlace place = index_.LineAt(at);
    if (place.start < shown_.Top().start) {
        shown_.SetTop(place);
        return;
    }
    // Near the end of the text ScrollLines(1) can leave the top where it is, so the steps are
    // bounded.
    for (int step = 0; step < 64; ++step) {
        const ShownLine *line = shown_.LineHolding(at);
        if (line && line->top + line->height <= shown_.Size().height())
            return;
        if (!line)
            break;
        ScrollLines(1);
    }
    // Far below: the line holding `at` becomes the last one shown whole, with as many lines
    // above it as fit.
    qreal height = ShownLines::kMargin + breaker_.HeightOf(shown_.SpanAt(place.start)).Total();
    // Starting from the line itself makes a line taller than the viewport the top.
    layout::LineIndex::LinePlace top = place;
    while (top.start > 0) {
        const layout::LineIndex::LinePlace above = index_.LineAt(top.start - 1);
        height += breaker_.HeightOf(shown_.SpanAt(above.start)).Total();
        if (height > shown_.Size().height())
            break;
        top = above;
    }
    shown_.SetTop(top);
}

int Scroller::ScrollShift()
{
    int shift = 0;
    // For 3,000,000,000 lines the shift is 2, since 750,000,000 is the first result not above
    // INT_MAX / 2.
    while ((index_.LineCount() >> shift) > INT_MAX / 2)
        ++shift;
    return shift;
}

ScrollBarState Scroller::ScrollBar()
{
    const int shift = ScrollShift();
    const std::int64_t top = shown_.Top().index;
    // Taking the larger of the two keeps the value within the maximum when the top lies past the
    // last top.
    return {int(std::max(LastTopIndex(), top) >> shift), std::max(1, shown_.WholeLineCount() >> shift),
            int(top >> shift)};
}

void Scroller::ScrollBarMoved(int value)
{
    ScrollLines((std::int64_t(value) << ScrollShift()) - shown_.Top().index);
}

} // namespace pane::view
