/*
 * Keeps the lines that fill the viewport and translates between text positions and points on them.
 * Changing the size or the top only marks the lines as out of date; Lines() rebuilds them on the
 * next request, and the lookups by position or point go through it. A reference or pointer
 * obtained from these lines therefore lasts only until the next rebuild. Points are in viewport
 * coordinates, so the margin is taken off before a layout is asked and added again to its answers.
 */
#include "pane/view/ShownLines.h"

#include "pane/layout/BreakClasses.h"

#include <algorithm>
#include <cmath>

namespace pane::view {

QPointF ShownLine::Origin() const
{
    const QTextLine line = TextLine();
    // The baseline must land at top + ascent. Inside the layout it lies at y() + ascent() of the
    // text line, so both are subtracted.
    return QPointF(ShownLines::kMargin, top + ascent - line.ascent() - line.y());
}

QPointF ShownLine::BulletOrigin() const
{
    return QPointF(ShownLines::kMargin, top + ascent - bullet->lineAt(0).ascent());
}

ShownLines::ShownLines(const store::Document &document, layout::LineBreaker &breaker, layout::LineIndex &index,
                       layout::LineLayouts &layouts)
    : document_(document), breaker_(breaker), index_(index), layouts_(layouts)
{
}

void ShownLines::SetSize(QSizeF size)
{
    size_ = size;
    valid_ = false;
}

void ShownLines::SetTop(layout::LineIndex::LinePlace top)
{
    top_ = top;
    valid_ = false;
}

void ShownLines::Refresh()
{
    const Position before = top_.start;
    // The text may have become shorter than the old top, hence the limit to its length. If only
    // the line's number changed, the lines laid out still stand.
    top_ = index_.LineAt(std::min(top_.start, document_.Length()));
    if (top_.start != before)
        valid_ = false;
}

void ShownLines::ForgetLayouts()
{
    layouts_.Forget();
    // Emptied here so that the next Lines() has no outdated layouts to hand to Recycle.
    lines_.clear();
    valid_ = false;
}

bool ShownLines::Holds(const layout::LineSpan &span, Position at) const
{
    // The document's end counts as on this line only if the line is drawn right up to it.
    return span.start <= at
        && (at < span.next || (at == span.next && at == document_.Length() && layouts_.DrawnEnd(span) == span.next));
}

Position ShownLines::LastCaretPlace(const layout::LineSpan &span) const
{
    // Before the break that ends the line, or before the space or tab it wrapped at; a line
    // broken inside a word ends where the next one starts.
    if (span.next > span.start && span.next < document_.Length()) {
        const char16_t last = document_.At(span.next - 1);
        const layout::BreakClass kind = layout::BreakClassOf(last);
        // For a line [10, 16) ending in a break the answer is 15, because a caret at 16 shows on
        // the next line.
        if (layout::EndsLine(last) || kind == layout::BreakClass::Space || kind == layout::BreakClass::Tab)
            return span.next - 1;
    }
    return layouts_.DrawnEnd(span);
}

layout::LineSpan ShownLines::SpanAt(Position lineStart)
{
    // Returning false stops the walk after its first line. The walk takes lineStart as given, so
    // callers pass a start that came from the line index.
    layout::LineSpan found;
    breaker_.ForEachLine(lineStart, [&](const layout::LineSpan &line) {
        found = line;
        return false;
    });
    return found;
}

const std::vector<ShownLine> &ShownLines::Lines()
{
    if (valid_)
        return lines_;
    // Moves the old lines out as plain LaidLines, dropping their tops, so that Recycle gets them
    // before new ones are made.
    std::vector<layout::LaidLine> last(std::make_move_iterator(lines_.begin()), std::make_move_iterator(lines_.end()));
    layouts_.Recycle(last);
    lines_.clear();
    qreal y = kMargin;
    breaker_.ForEachLine(top_.start, [&](const layout::LineSpan &span) {
        ShownLine line{layouts_.Make(span)};
        line.top = y;
        y += line.height;
        lines_.push_back(std::move(line));
        // Tested after the line is added, so a line cut off by the bottom edge is included, and
        // even a viewport of no height gets one line.
        return y < size_.height();
    });
    valid_ = true;
    return lines_;
}

int ShownLines::WholeLineCount()
{
    int whole = 0;
    for (const ShownLine &line : Lines()) {
        if (line.top + line.height <= size_.height())
            ++whole;
    }
    // A single line taller than the viewport still counts as one, so paging and the scroll bar
    // have a step to work with.
    return std::max(whole, 1);
}

const ShownLine *ShownLines::LineHolding(Position at)
{
    for (const ShownLine &line : Lines()) {
        if (Holds(line.span, at))
            return &line;
    }
    return nullptr;
}

Position ShownLines::PositionAt(QPointF point)
{
    const std::vector<ShownLine> &lines = Lines();
    if (lines.empty())
        return 0;
    // A point below the last line falls on that line; one above the first falls on the first,
    // since only bottoms are compared.
    const ShownLine *hit = &lines.back();
    for (const ShownLine &line : lines) {
        if (point.y() < line.top + line.height) {
            hit = &line;
            break;
        }
    }
    const int cursor = hit->TextLine().xToCursor(point.x() - kMargin);
    // Without the limit, a point right of a wrapped line could give a position that shows on the
    // next line.
    return std::clamp(hit->layoutStart + cursor, hit->span.start, LastCaretPlace(hit->span));
}

std::optional<Position> ShownLines::CharacterAt(QPointF point)
{
    for (const ShownLine &line : Lines()) {
        if (point.y() >= line.top + line.height)
            continue;
        // CursorOnCharacter picks the character under x, where PositionAt takes the nearest gap
        // between characters.
        const int cursor = line.TextLine().xToCursor(point.x() - kMargin, QTextLine::CursorOnCharacter);
        return std::clamp(line.layoutStart + cursor, line.span.start, line.span.next);
    }
    return std::nullopt;
}

std::optional<QRectF> ShownLines::CaretRect(Position at, Position blockEnd)
{
    const ShownLine *line = LineHolding(at);
    if (!line)
        return std::nullopt;
    const QTextLine textLine = line->TextLine();
    const qreal x = textLine.cursorToX(int(at - line->layoutStart));
    // The default blockEnd of 0 always ends here, as a bar one unit wide.
    if (blockEnd <= at)
        return QRectF(kMargin + x, line->top, 1, line->height);
    const qreal end = textLine.cursorToX(int(blockEnd - line->layoutStart));
    // In right-to-left text the end can lie left of the start, so the smaller x is the left edge
    // and the width is the distance.
    return QRectF(kMargin + std::min(x, end), line->top, std::abs(end - x), line->height);
}

std::optional<QRectF> ShownLines::CharacterRect(Position at)
{
    const std::vector<ShownLine> &lines = Lines();
    if (lines.empty() || at < lines.front().span.start || at >= lines.back().span.next)
        return std::nullopt;
    for (const ShownLine &line : lines) {
        // The lines follow one another, so the first one ending after the character holds it.
        if (at >= line.span.next)
            continue;
        const QTextLine textLine = line.TextLine();
        const qreal x = textLine.cursorToX(int(at - line.layoutStart));
        const qreal next = textLine.cursorToX(int(at + 1 - line.layoutStart));
        return QRectF(kMargin + std::min(x, next), line.top, std::abs(next - x), line.height);
    }
    return std::nullopt;
}

} // namespace pane::view
