#pragma once

#include "pane/layout/LineIndex.h"
#include "pane/store/EditHistory.h"

#include <QPalette>
#include <QRectF>
#include <QSizeF>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QPainter;

namespace pane::view {

// What the pane shows: its lines from the top line down to the bottom edge, drawn with the
// selection and the caret, and what the keys and the mouse need of any line: where a point
// falls, where a position is drawn, the line above or below. Only the lines shown (and
// those a key moves to) are laid out.
class View {
public:
    static constexpr qreal kMargin = 4;

    View(store::Document &document, layout::Fonts &fonts, layout::LineBreaker &breaker, layout::LineIndex &layout);

    // The viewport's size; a new width breaks every line again.
    void SetSize(QSizeF size);

    layout::LineIndex::LinePlace Top() const { return top_; }
    void SetTop(layout::LineIndex::LinePlace top);
    // Lines were counted: the top stays on the same text, snapped to its line.
    void Refresh();
    // The text changed: the lines shown are laid out again (from the layouts kept for lines
    // whose text and formats did not change).
    void Invalidate() { linesValid_ = false; }
    // The fonts or the format table changed: no layout made so far stands.
    void ForgetLayouts();

    struct Line {
        layout::LineSpan span;
        qreal top = 0;
        qreal height = 0;
        qreal ascent = 0;
        std::shared_ptr<const QTextLayout> layout;   // the line's text, or its shaped paragraph's
        Position layoutStart = 0;                    // where the layout's text starts in the document
        int lineInLayout = 0;
        std::u16string key;                          // its text and formats, for reusing the layout
        QTextLine TextLine() const { return layout->lineAt(lineInLayout); }
        // The baseline's origin for drawing the layout.
        QPointF Origin() const;
    };
    const std::vector<Line> &Lines();
    // How many lines show whole (at least one).
    int WholeLineCount();

    void Paint(QPainter &painter, const QRectF &clip, store::Selection selection, bool caretShown, const QPalette &palette);

    Position PositionAt(QPointF point);
    std::optional<QRectF> CaretRect(Position at);

    // Keyboard moves by lines, keeping the caret's x where the lines allow.
    Position LineStartOf(Position at);
    Position LineEndOf(Position at);
    Position MoveVertically(Position at, qreal x, std::int64_t lines);
    qreal XOf(Position at);

    void ScrollLines(std::int64_t count);
    void ScrollToIndex(std::int64_t index);
    // Scrolls as little as needed for the line holding `at` to show whole.
    void EnsureVisible(Position at);
    std::int64_t LastTopIndex();

private:
    Line MakeLine(const layout::LineSpan &span);
    layout::LineSpan SpanAt(Position lineStart);
    const Line *LineHolding(Position at);
    Position EndOfSpan(const layout::LineSpan &span) const;
    // Whether the caret at `at` shows on this line: a place where one line ends and the next
    // begins belongs to the next, the document's end to the last line.
    bool Holds(const layout::LineSpan &span, Position at) const;
    // The last place on a line where the caret still shows on it.
    Position LastCaretPlace(const layout::LineSpan &span) const;

    store::Document &document_;
    layout::Fonts &fonts_;
    layout::LineBreaker &breaker_;
    layout::LineIndex &layout_;
    QSizeF size_;
    layout::LineIndex::LinePlace top_;
    std::vector<Line> lines_;
    bool linesValid_ = false;
    // Layouts of lines recently shown, by their text and formats: typing changes one line, and
    // scrolling by a line shows all but one again.
    std::unordered_map<std::u16string, std::shared_ptr<const QTextLayout>> layouts_;
};

} // namespace pane::view
