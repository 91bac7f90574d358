#pragma once

#include "pane/layout/Fonts.h"
#include "pane/layout/LineBreaker.h"
#include "pane/layout/LineIndex.h"
#include "pane/layout/LineLayouts.h"
#include "pane/store/Document.h"
#include "pane/store/EditHistory.h"
#include "pane/store/Selection.h"
#include "pane/view/CaretMoves.h"
#include "pane/view/Scroller.h"
#include "pane/view/ShownLines.h"

#include <QPalette>

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class QPainter;

namespace pane {

// What one operation on the pane changed, told once the operation has ended.
struct PaneChange {
    bool content = false;     // the text (an edit, an undo, a new content)
    bool selection = false;   // the selection or the caret
    bool shown = false;       // the lines on screen (scrolled, resized, counted under them)
};

// Who shows the pane (its widget) or tells of it (accessibility).
class PaneObserver {
public:
    virtual ~PaneObserver() = default;
    // Each edit as the document takes it, and a whole new content, while an operation runs.
    virtual void TextReplaced(Position, Position, Position) {}
    virtual void ContentReset() {}
    virtual void PaneChanged(const PaneChange &change) = 0;
};

// The list pane's engine behind one door: it owns the document, the fonts of its formats, the
// line breaker, the line index, the lines shown, the edit history and the selection. Every
// edit and every invalidation (content replaced, font changed, width changed) goes through
// it, in one order, and it answers what the widget and screen readers ask. No widget here:
// coordinates are those of the viewport.
class TextPane : private store::DocumentListener {
public:
    TextPane();
    ~TextPane() override;
    TextPane(const TextPane &) = delete;
    TextPane &operator=(const TextPane &) = delete;

    void AddObserver(PaneObserver *observer);
    void RemoveObserver(PaneObserver *observer);

    const store::Document &Document() const { return document_; }
    store::Selection Selection() const { return selection_; }

    // Replaces the whole content with what `build` makes; not undoable, as a new text is not.
    // A build that throws changes nothing.
    void ReplaceContent(const std::function<store::Document()> &build);
    void SetFont(const QFont &font);
    void SetViewportSize(QSizeF size);

    // Edits the user can undo; line ends in the text (CR LF, CR, LF) become paragraph breaks.
    // `typing` joins the edit to the one before when it goes on where that one ended, and in
    // overwrite mode replaces the characters after the caret.
    void ReplaceSelection(std::u16string_view text, bool typing);
    void ReplaceSelection(const store::Fragment &fragment);
    void Replace(Position from, Position to, std::u16string_view text);
    // Deletes the selection, or [from, to) when nothing is selected.
    void DeleteSelectionOr(Position from, Position to);
    // Backspace at the start of a bulleted paragraph, nothing selected, takes its bullet away
    // rather than join it to the paragraph before, as word processors do; false when it does not
    // apply.
    bool RemoveBulletAtCaret();
    // A drop: `fragment` inserted at `at` and selected there.
    void InsertAt(Position at, const store::Fragment &fragment);
    // A drop of the selection moved within the pane: one step, which one undo takes back.
    // Nothing happens when `at` is inside the selection.
    void MoveSelectionTo(Position at);
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    void Undo();
    void Redo();

    // Overwrite mode (the Insert key), as a rich edit has it: each character typed where nothing
    // is selected replaces the one after the caret, never a line's end, where it is inserted.
    // The caret then shows as a block over the character that the next one would replace.
    bool Overwriting() const { return overwriting_; }
    void SetOverwriting(bool overwriting);

    // The selection, clamped to the text; the view follows the caret when asked to.
    void Select(store::Selection selection, bool showCaret = true);
    // The caret to `to`, the anchor staying when extending.
    void MoveCaret(Position to, bool extend);
    // By lines and by pages, keeping the caret's x over consecutive moves.
    void MoveCaretByLines(std::int64_t lines, bool extend);
    void MoveCaretByPages(int pages, bool extend);
    // What the mouse selects, as a rich edit does: a click places the caret (or extends the
    // selection), a double click selects the word, a triple click the line on screen (a row of
    // a wrapped paragraph, with its break if it ends the paragraph, not the whole paragraph).
    // Dragging on extends the selection by the same unit, keeping the one first selected.
    enum class ClickUnit { Place, Word, Line };
    void Click(QPointF point, ClickUnit unit, bool extend = false);
    void DragTo(QPointF point);

    Position LineStartOf(Position at) { return caretMoves_.LineStartOf(at); }
    Position LineEndOf(Position at) { return caretMoves_.LineEndOf(at); }

    // The line holding `at`: where it starts and where the next one does.
    std::pair<Position, Position> LineAround(Position at);
    const std::vector<view::ShownLine> &ShownLines() { return shown_.Lines(); }
    std::optional<QRectF> CaretRect() { return shown_.CaretRect(selection_.caret, CaretBlockEnd()); }
    std::optional<QRectF> CharacterRect(Position at) { return shown_.CharacterRect(at); }
    // Where a caret at `at` would stand, as a drop shows its place.
    std::optional<QRectF> PlaceRect(Position at) { return shown_.CaretRect(at); }
    Position PositionAt(QPointF point) { return shown_.PositionAt(point); }
    std::optional<Position> CharacterAt(QPointF point) { return shown_.CharacterAt(point); }
    const layout::MeasuredFont &FontOf(store::FormatId format) { return fonts_.Of(format); }
    // The format text typed at the selection takes, and the one a break typed there takes: that
    // of the paragraph left once the selection is gone.
    store::FormatId FormatForTyping();
    store::FormatId FormatForBreak(store::FormatId typing) { return document_.BreakFormatFor(typing, selection_.End()); }

    void ScrollLines(std::int64_t count);
    // Scrolls so that [from, to) shows, its start rather than its end when both cannot.
    void ScrollToShow(Position from, Position to);
    view::ScrollBarState ScrollBar() { return scroller_.ScrollBar(); }
    void ScrollBarMoved(int value);

    // Whether every line is counted (the scroll bar exact). Until then the owner counts some
    // for `budget` at a time while the window is idle.
    bool LinesCounted() const { return index_.Settled(); }
    void CountLines(std::chrono::steady_clock::duration budget);

    void Paint(QPainter &painter, const QRectF &clip, bool caretShown, const QPalette &palette);

private:
    // The one place where the document's edits reach what was derived from it.
    void ChunksReplaced(std::size_t first, std::size_t removed, std::size_t inserted) override;
    void TextReplaced(Position at, Position removed, Position inserted) override;
    void ContentReset() override;

    // Where `count` characters typed at the caret in overwrite mode stop replacing.
    Position OverwrittenEnd(std::size_t count) const;
    // The end of the block the caret shows as, or the caret itself when it shows as a bar.
    Position CaretBlockEnd() const;
    std::pair<Position, Position> UnitAround(Position at, ClickUnit unit);

    void ContentChanged();
    void SelectionMoved(bool showCaret);
    void Notify(const PaneChange &change);

    store::Document document_;
    layout::Fonts fonts_;
    layout::LineBreaker breaker_;
    layout::LineIndex index_;
    layout::LineLayouts layouts_;
    view::ShownLines shown_;
    view::Scroller scroller_;
    view::CaretMoves caretMoves_;
    store::EditHistory history_;
    store::Selection selection_;
    qreal stickyX_ = -1;   // the caret's x kept over moves by lines
    bool overwriting_ = false;
    ClickUnit clickUnit_ = ClickUnit::Place;
    store::Selection clicked_;   // the unit first selected by the mouse, which a drag keeps
    std::vector<PaneObserver *> observers_;
};

} // namespace pane
