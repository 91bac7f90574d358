/*
 * Lays out and draws the lines from the top line to the bottom edge, and translates between
 * document positions and points in the viewport. Lines() is the centre: it walks the breaker from
 * top_, builds each line with MakeLine and keeps the result until linesValid_ is cleared, so
 * painting, hit testing and caret lookup read the same lines. Scrolling ends in SetTop, which
 * clears that flag, and the next call of Lines() rebuilds. Moves to a line that is not shown lay
 * out that line alone.
 */
#include "pane/view/View.h"

#include "pane/layout/BreakClasses.h"

#include <QPainter>
#include <QTextOption>

#include <algorithm>

namespace pane::view {
namespace {

// Scrolling more lines than this (the thumb dragged) goes by line numbers rather than line
// by line, so that it takes as long over a whole list as over a page.
constexpr std::int64_t kLineByLineLimit = 256;

bool EndsLine(char16_t c)
{
    return c == u'\n' || c == 0x2028;
}

} // namespace

View::View(store::Document &document, layout::Fonts &fonts, layout::LineBreaker &breaker, layout::LineIndex &layout)
    : document_(document), fonts_(fonts), breaker_(breaker), layout_(layout)
{
}

// Qt draws a layout from its own top, so the line's y within it is taken off: a line at y 20 of a
// shaped paragraph, shown at top 40, needs the origin 20. The difference of the ascents puts the
// baseline at top + ascent even where the breaker's ascent is larger than Qt's.
QPointF View::Line::Origin() const
{
    const QTextLine line = TextLine();
    return QPointF(kMargin, top + ascent - line.ascent() - line.y());
}

void View::SetSize(QSizeF size)
{
    // At least 1, so that a viewport narrower than its two margins still gives a positive width to
    // break at.
    const qreal width = std::max<qreal>(size.width() - 2 * kMargin, 1);
    const bool newWidth = width != breaker_.Width();
    size_ = size;
    // A new height alone leaves the breaks and the layouts standing; just the number of lines
    // shown changes.
    if (newWidth) {
        breaker_.SetWidth(width);
        layout_.Restart();
        ForgetLayouts();
    }
    linesValid_ = false;
    Refresh();
}

void View::SetTop(layout::LineIndex::LinePlace top)
{
    top_ = top;
    linesValid_ = false;
}

void View::Refresh()
{
    const Position before = top_.start;
    // Clamped because the text may have become shorter than the old top. The place is taken over
    // even when its start is the same, since its index may differ; the lines depend on the start
    // alone and are then kept.
    top_ = layout_.LineAt(std::min(top_.start, document_.Length()));
    if (top_.start != before)
        linesValid_ = false;
}

Position View::EndOfSpan(const layout::LineSpan &span) const
{
    // A line's text for drawing leaves out the break that ends it.
    if (span.next > span.start && EndsLine(document_.At(span.next - 1)))
        return span.next - 1;
    return span.next;
}

View::Line View::MakeLine(const layout::LineSpan &span)
{
    Line line;
    line.span = span;
    if (span.shaped) {
        // This pointer leads to the layout but shares ownership of the shaped paragraph around it,
        // which therefore lives as long as the line does.
        line.layout = std::shared_ptr<const QTextLayout>(span.shaped, &span.shaped->layout);
        line.layoutStart = span.shaped->start;
        line.lineInLayout = span.lineInParagraph;
        const QTextLine textLine = line.TextLine();
        line.height = textLine.height();
        line.ascent = textLine.ascent();
        return line;
    }
    const Position end = EndOfSpan(span);
    std::u16string key = document_.Text(span.start, end);
    // Taken before the formats are added to the key, as the layout below must get the text part
    // alone.
    const std::size_t textLength = key.size();
    QList<QTextLayout::FormatRange> ranges;
    document_.ForEachSpan(span.start, end, [&](Position start, const store::TextSpan &text) {
        ranges.append({int(start - span.start), int(text.length), fonts_.Of(text.format).CharFormat()});
        // The key: the text, then each run's start and format.
        key += char16_t(start - span.start);
        key += char16_t(text.format & 0xFFFF);
        key += char16_t(text.format >> 16);
    });
    std::shared_ptr<const QTextLayout> kept;
    if (const auto found = layouts_.find(key); found != layouts_.end())
        kept = found->second;
    if (!kept) {
        auto layout = std::make_shared<QTextLayout>(QString::fromStdU16String(key.substr(0, textLength)), fonts_.Base());
        layout->setFormats(ranges);
        QTextOption option;
        // The breaker has already decided where the line ends, and one QTextLine is created here,
        // so Qt must not wrap the text again.
        option.setWrapMode(QTextOption::NoWrap);
        option.setTabStopDistance(layout::LineBreaker::kTabStop);
        layout->setTextOption(option);
        layout->beginLayout();
        QTextLine textLine = layout->createLine();
        textLine.setLineWidth(std::max<qreal>(breaker_.Width(), 1));
        layout->endLayout();
        kept = std::move(layout);
    }
    // The height comes from the breaker, not from Qt's line, so it agrees with the heights
    // EnsureVisible adds up; Origin evens out the ascents.
    const layout::LineBreaker::LineHeight height = breaker_.HeightOf(span);
    line.layout = std::move(kept);
    line.key = std::move(key);
    line.layoutStart = span.start;
    line.height = height.Total();
    line.ascent = height.ascent;
    return line;
}

bool View::Holds(const layout::LineSpan &span, Position at) const
{
    // With lines [0, 6) and [6, 9) in a text of length 9, position 6 belongs to the second line,
    // and so does 9 unless that line ends in a break.
    return span.start <= at
        && (at < span.next || (at == span.next && at == document_.Length() && EndOfSpan(span) == span.next));
}

Position View::LastCaretPlace(const layout::LineSpan &span) const
{
    // Before the break that ends the line, or before the space or tab it wrapped at; a line
    // broken inside a word ends where the next one starts.
    if (span.next > span.start && span.next < document_.Length()) {
        const char16_t last = document_.At(span.next - 1);
        const layout::BreakClass kind = layout::BreakClassOf(last);
        if (EndsLine(last) || kind == layout::BreakClass::Space || kind == layout::BreakClass::Tab)
            return span.next - 1;
    }
    // The last line has no next line to pass its end to, so the caret may stand after a trailing
    // space: "one " as a whole document gives 4, but 3 where it wrapped before "two".
    return EndOfSpan(span);
}

// `lineStart` must be the start of a line, as LineAt gives it; returning false ends the walk after
// that one line.
layout::LineSpan View::SpanAt(Position lineStart)
{
    layout::LineSpan found;
    breaker_.ForEachLine(lineStart, [&](const layout::LineSpan &line) {
        found = line;
        return false;
    });
    return found;
}

// The lines go as well as the cache, because Lines() would otherwise move their old layouts back
// into it.
void View::ForgetLayouts()
{
    layouts_.clear();
    lines_.clear();
    linesValid_ = false;
}

const std::vector<View::Line> &View::Lines()
{
    if (linesValid_)
        return lines_;
    // The layouts of the lines shown last stand for the same lines now.
    layouts_.clear();
    // Shaped lines have no key and share their paragraph's layout, so they stay out. Refilling
    // from the last lines alone keeps the cache to about a screenful; of two equal lines one
    // layout is kept, which serves both.
    for (Line &line : lines_) {
        if (!line.span.shaped)
            layouts_.emplace(std::move(line.key), std::move(line.layout));
    }
    lines_.clear();
    qreal y = kMargin;
    breaker_.ForEachLine(top_.start, [&](const layout::LineSpan &span) {
        Line line = MakeLine(span);
        line.top = y;
        y += line.height;
        lines_.push_back(std::move(line));
        // Tested after the line is added, so the line that crosses the bottom edge is kept too.
        return y < size_.height();
    });
    linesValid_ = true;
    return lines_;
}

int View::WholeLineCount()
{
    int whole = 0;
    for (const Line &line : Lines()) {
        if (line.top + line.height <= size_.height())
            ++whole;
    }
    return std::max(whole, 1);
}

void View::Paint(QPainter &painter, const QRectF &clip, store::Selection selection, bool caretShown, const QPalette &palette)
{
    painter.setPen(palette.color(QPalette::Text));
    QTextCharFormat selected;
    // The selection keeps its colours without the focus.
    selected.setBackground(palette.brush(QPalette::Active, QPalette::Highlight));
    selected.setForeground(palette.brush(QPalette::Active, QPalette::HighlightedText));
    for (const Line &line : Lines()) {
        const QRectF box(0, line.top, size_.width(), line.height);
        if (!box.intersects(clip))
            continue;
        QList<QTextLayout::FormatRange> selections;
        const Position from = std::max(selection.Start(), line.span.start);
        const Position to = std::min(selection.End(), EndOfSpan(line.span));
        // Offsets count from the layout's start, which for a shaped paragraph lies before the
        // line: with the layout at 100 and the line at 140, a selection of 150 to 160 becomes 50,
        // length 10.
        if (from < to)
            selections.append({int(from - line.layoutStart), int(to - from), selected});
        // The box is passed as the clip because a shaped layout holds the whole paragraph, of
        // which this pass draws one line.
        line.layout->draw(&painter, line.Origin(), selections, box);
        if (caretShown && Holds(line.span, selection.caret))
            line.layout->drawCursor(&painter, line.Origin(), int(selection.caret - line.layoutStart), 1);
    }
}

const View::Line *View::LineHolding(Position at)
{
    for (const Line &line : Lines()) {
        if (Holds(line.span, at))
            return &line;
    }
    return nullptr;
}

Position View::PositionAt(QPointF point)
{
    const std::vector<Line> &lines = Lines();
    if (lines.empty())
        return 0;
    // A point below the last line falls on that line; one above the first meets the test at once
    // and falls on the first.
    const Line *hit = &lines.back();
    for (const Line &line : lines) {
        if (point.y() < line.top + line.height) {
            hit = &line;
            break;
        }
    }
    const int cursor = hit->TextLine().xToCursor(point.x() - kMargin);
    // The clamp keeps a click beyond the end of a wrapped row on that row instead of at the start
    // of the next.
    return std::clamp(hit->layoutStart + cursor, hit->span.start, LastCaretPlace(hit->span));
}

std::optional<QRectF> View::CaretRect(Position at)
{
    const Line *line = LineHolding(at);
    if (!line)
        return std::nullopt;
    const qreal x = line->TextLine().cursorToX(int(at - line->layoutStart));
    return QRectF(kMargin + x, line->top, 1, line->height);
}

Position View::LineStartOf(Position at)
{
    return layout_.LineAt(at).start;
}

Position View::LineEndOf(Position at)
{
    return LastCaretPlace(SpanAt(layout_.LineAt(at).start));
}

qreal View::XOf(Position at)
{
    if (const std::optional<QRectF> caret = CaretRect(at))
        return caret->x() - kMargin;
    const Line line = MakeLine(SpanAt(layout_.LineAt(at).start));
    return line.TextLine().cursorToX(int(at - line.layoutStart));
}

Position View::MoveVertically(Position at, qreal x, std::int64_t lines)
{
    layout::LineIndex::LinePlace place = layout_.LineAt(at);
    layout::LineSpan target;
    if (lines >= 0) {
        std::int64_t left = lines;
        breaker_.ForEachLine(place.start, [&](const layout::LineSpan &line) {
            target = line;
            // With `lines` 2 the walk visits the line itself and two more, and the last one
            // visited is the target. If the text ends sooner, its last line is.
            return left-- > 0;
        });
    } else {
        // The position just before a line's start lies in the line above, so each step goes up one
        // line, stopping at the document's start.
        for (std::int64_t left = -lines; left > 0 && place.start > 0; --left)
            place = layout_.LineAt(place.start - 1);
        target = SpanAt(place.start);
    }
    const Line line = MakeLine(target);
    const Position landed = line.layoutStart + line.TextLine().xToCursor(x);
    return std::clamp(landed, target.start, LastCaretPlace(target));
}

std::int64_t View::LastTopIndex()
{
    // With 100 lines of which 20 show whole, the last top is 80. The 20 is measured on the lines
    // shown now, so the answer can shift where line heights differ.
    return std::max<std::int64_t>(layout_.LineCount() - WholeLineCount(), 0);
}

void View::ScrollLines(std::int64_t count)
{
    if (count > kLineByLineLimit || count < -kLineByLineLimit) {
        ScrollToIndex(top_.index + count);
    } else if (count > 0) {
        // Never less than the present index, so that scrolling down cannot move the view up when
        // the top is already beyond LastTopIndex().
        const std::int64_t target = std::min(top_.index + count, std::max(LastTopIndex(), top_.index));
        std::int64_t left = target - top_.index;
        layout::LineIndex::LinePlace place = top_;
        breaker_.ForEachLine(top_.start, [&](const layout::LineSpan &line) {
            place.start = line.start;
            return left-- > 0 && line.next > line.start;
        });
        place.index = target - std::max<std::int64_t>(left, 0);
        SetTop(place);
    } else if (count < 0) {
        layout::LineIndex::LinePlace place = top_;
        for (std::int64_t left = -count; left > 0 && place.start > 0; --left)
            place = layout_.LineAt(place.start - 1);
        SetTop(place);
    }
}

void View::ScrollToIndex(std::int64_t index)
{
    SetTop(layout_.LineNumbered(std::clamp<std::int64_t>(index, 0, LastTopIndex())));
}

void View::EnsureVisible(Position at)
{
    const layout::LineIndex::LinePlace place = layout_.LineAt(at);
    if (place.start < top_.start) {
        SetTop(place);
        return;
    }
    // Serves a line cut off by the bottom edge; one that is not shown at all leaves the loop at
    // once. A line taller than the viewport cannot pass the test and ends up as the top line
    // through the code below.
    for (int step = 0; step < 64; ++step) {
        const Line *line = LineHolding(at);
        if (line && line->top + line->height <= size_.height())
            return;
        if (!line)
            break;
        ScrollLines(1);
    }
    // Far below: the line holding `at` becomes the last one shown whole, with as many lines
    // above it as fit.
    qreal height = kMargin + breaker_.HeightOf(SpanAt(place.start)).Total();
    // With the margin 4, a viewport of 100 and lines of 20, the height grows 24, 44, 64, 84; the
    // next line would make 104, so three lines stand above.
    layout::LineIndex::LinePlace top = place;
    while (top.start > 0) {
        const layout::LineIndex::LinePlace above = layout_.LineAt(top.start - 1);
        height += breaker_.HeightOf(SpanAt(above.start)).Total();
        if (height > size_.height())
            break;
        top = above;
    }
    SetTop(top);
}

} // namespace pane::view
