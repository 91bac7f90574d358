/*
 * Answers caret moves by finding the line that holds a place and working on that line's layout.
 * LineIndex finds lines, LineBreaker walks down from one, and LineLayouts lays out a line when its
 * x positions are needed. XOf and MoveVertically share one x, measured without the margin, so a
 * caller can pass the first's result to the second.
 */
#include "pane/view/CaretMoves.h"

#include <algorithm>

namespace pane::view {

CaretMoves::CaretMoves(layout::LineIndex &index, layout::LineBreaker &breaker, layout::LineLayouts &layouts,
                       ShownLines &shown)
    : index_(index), breaker_(breaker), layouts_(layouts), shown_(shown)
{
}

Position CaretMoves::LineStartOf(Position at)
{
    return index_.LineAt(at).start;
}

Position CaretMoves::LineEndOf(Position at)
{
    return shown_.LastCaretPlace(shown_.SpanAt(index_.LineAt(at).start));
}

qreal CaretMoves::XOf(Position at)
{
    if (const std::optional<QRectF> caret = shown_.CaretRect(at))
        return caret->x() - ShownLines::kMargin;
    const layout::LaidLine line = layouts_.Make(shown_.SpanAt(index_.LineAt(at).start));
    return line.TextLine().cursorToX(int(at - line.layoutStart));
}

Position CaretMoves::MoveVertically(Position at, qreal x, std::int64_t lines, bool toEnds)
{
    layout::LineIndex::LinePlace place = index_.LineAt(at);
    layout::LineSpan target;
    if (lines >= 0) {
        std::int64_t left = lines;
        breaker_.ForEachLine(place.start, [&](const layout::LineSpan &line) {
            target = line;
            // With `lines` = 2 the third line visited stops the walk and leaves `left` at -1; a
            // value of 0 or more means the text ran out first.
            return left-- > 0;
        });
        if (toEnds && lines > 0 && left >= 0)
            return shown_.LastCaretPlace(target);
    } else {
        std::int64_t left = -lines;
        for (; left > 0 && place.start > 0; --left)
            place = index_.LineAt(place.start - 1);
        if (toEnds && left > 0)
            return 0;
        target = shown_.SpanAt(place.start);
    }
    const layout::LaidLine line = layouts_.Make(target);
    const Position landed = line.layoutStart + line.TextLine().xToCursor(x);
    // The x may land past the last place that still shows on this line, hence the clamp.
    return std::clamp(landed, target.start, shown_.LastCaretPlace(target));
}

} // namespace pane::view
