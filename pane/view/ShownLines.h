#pragma once

#include "pane/layout/LineIndex.h"
#include "pane/layout/LineLayouts.h"

#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace pane::view {

// A line on screen: laid out, and placed below the ones above it.
struct ShownLine : layout::LaidLine {
    qreal top = 0;
    // The baseline's origin for drawing the line's layout.
    QPointF Origin() const;
    // Where its bullet is drawn from, when it has one.
    QPointF BulletOrigin() const;
};

// The lines the viewport shows, from its top line down to its bottom edge, and where each
// place of them is: only these lines (and those a key moves to) are ever laid out.
class ShownLines {
public:
    static constexpr qreal kMargin = 4;

    ShownLines(const store::Document &document, layout::LineBreaker &breaker, layout::LineIndex &index,
               layout::LineLayouts &layouts);

    QSizeF Size() const { return size_; }
    void SetSize(QSizeF size);

    layout::LineIndex::LinePlace Top() const { return top_; }
    void SetTop(layout::LineIndex::LinePlace top);
    // Lines were counted: the top stays on the same text, snapped to its line.
    void Refresh();
    // The text changed: the lines shown are laid out again, from the layouts kept for lines
    // whose text and formats did not change.
    void Invalidate() { valid_ = false; }
    // The fonts, the width or the format table changed: no layout made so far stands.
    void ForgetLayouts();

    const std::vector<ShownLine> &Lines();
    // How many lines show whole (at least one).
    int WholeLineCount();
    // The line the caret at `at` shows on, if it is on screen.
    const ShownLine *LineHolding(Position at);

    // The caret place nearest to a point of the viewport.
    Position PositionAt(QPointF point);
    // The character under a point of the viewport, if any.
    std::optional<Position> CharacterAt(QPointF point);
    // Where the caret at `at` is drawn (a bar, or with `blockEnd` after it, a block over the
    // characters up to there), and where the character at `at` is, when on screen.
    std::optional<QRectF> CaretRect(Position at, Position blockEnd = 0);
    std::optional<QRectF> CharacterRect(Position at);

    // The line starting at `lineStart`.
    layout::LineSpan SpanAt(Position lineStart);
    // Whether the caret at `at` shows on this line: a place where one line ends and the next
    // begins belongs to the next, the document's end to the last line.
    bool Holds(const layout::LineSpan &span, Position at) const;
    // The last place on a line where the caret still shows on it.
    Position LastCaretPlace(const layout::LineSpan &span) const;

private:
    const store::Document &document_;
    layout::LineBreaker &breaker_;
    layout::LineIndex &index_;
    layout::LineLayouts &layouts_;
    QSizeF size_;
    layout::LineIndex::LinePlace top_;
    std::vector<ShownLine> lines_;
    bool valid_ = false;
};

} // namespace pane::view
