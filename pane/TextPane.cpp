/*
 * Runs each operation of the pane in one order. An edit takes the current selection, goes through
 * the edit history into the document, and comes back through the listener methods, which drop what
 * was derived from the old text. Only then does the operation set the new selection and call
 * ContentChanged, which lays the lines out again, scrolls to the caret and tells the observers.
 * Moves of the caret and the mouse end in Select instead, which clamps the selection, ends the run
 * of typing and forgets the kept x.
 */
#include "pane/TextPane.h"

#include "base/FreedMemory.h"
#include "base/LineEnds.h"
#include "pane/view/Painter.h"
#include "pane/view/TextBoundaries.h"

#include <algorithm>
#include <utility>

namespace pane {

// Each part is built on references to parts declared before it, so the order of the members in the
// class matters. The pane starts listening last, when every part that its callbacks use exists.
TextPane::TextPane()
    : breaker_(document_, fonts_), index_(document_, breaker_), layouts_(document_, fonts_, breaker_),
      shown_(document_, breaker_, index_, layouts_), scroller_(breaker_, index_, shown_),
      caretMoves_(index_, breaker_, layouts_, shown_), history_(document_)
{
    fonts_.SetFormats(&document_.Formats());
    document_.AddListener(this);
}

TextPane::~TextPane()
{
    document_.RemoveListener(this);
}

void TextPane::AddObserver(PaneObserver *observer)
{
    observers_.push_back(observer);
}

void TextPane::RemoveObserver(PaneObserver *observer)
{
    std::erase(observers_, observer);
}

// Goes through the list itself, so an observer must not add or remove observers while it is being
// told.
void TextPane::Notify(const PaneChange &change)
{
    for (PaneObserver *observer : observers_)
        observer->PaneChanged(change);
}

void TextPane::ChunksReplaced(std::size_t first, std::size_t removed, std::size_t inserted)
{
    index_.ChunksReplaced(first, removed, inserted);
}

// Called in the middle of an edit, so selection_ still holds positions in the text as it was
// before. It only invalidates; laying out waits for ContentChanged.
void TextPane::TextReplaced(Position at, Position removed, Position inserted)
{
    breaker_.Forget();
    index_.TextReplaced(at, removed, inserted);
    shown_.Invalidate();
    for (PaneObserver *observer : observers_)
        observer->TextReplaced(at, removed, inserted);
}

// Positions in the old content mean nothing in the new one, so the index starts again, the layouts
// go and the view returns to the top, where an ordinary edit only invalidates the lines shown.
void TextPane::ContentReset()
{
    fonts_.SetFormats(&document_.Formats());
    breaker_.Forget();
    index_.Restart();
    shown_.ForgetLayouts();
    shown_.SetTop({});
    for (PaneObserver *observer : observers_)
        observer->ContentReset();
}

void TextPane::ReplaceContent(const std::function<store::Document()> &build)
{
    // Built before anything changes, so that a build that fails (for memory) leaves the pane,
    // its selection and its history as they were. A list is described, so its build is small.
    store::Document built = build();
    // The history's steps describe the old text and could not be undone in the new one.
    history_.Clear();
    document_.ReplaceWith(std::move(built));
    // What the old content and its history held (a list's chunks, gigabytes of edits) is the
    // system's again.
    base::GiveFreedMemoryBack();
    selection_ = {};
    stickyX_ = -1;
    ContentChanged();
}

// A new font can move every line break, so the index restarts although the text and the selection
// stay as they are.
void TextPane::SetFont(const QFont &font)
{
    fonts_.SetBase(font);
    breaker_.Forget();
    index_.Restart();
    shown_.ForgetLayouts();
    shown_.Refresh();
    Notify({.shown = true});
}

void TextPane::SetViewportSize(QSizeF size)
{
    // The margin is taken off both sides, and the width stays at least 1 however narrow the
    // viewport gets.
    const qreal width = std::max<qreal>(size.width() - 2 * view::ShownLines::kMargin, 1);
    // A change of height alone keeps the line index and the layouts, since no line breaks
    // differently.
    if (width != breaker_.Width()) {
        breaker_.SetWidth(width);
        index_.Restart();
        shown_.ForgetLayouts();
    }
    shown_.SetSize(size);
    shown_.Refresh();
    Notify({.shown = true});
}

// Needs selection_ to fit the new text already, because it scrolls to the caret.
void TextPane::ContentChanged()
{
    shown_.Invalidate();
    shown_.Refresh();
    scroller_.EnsureVisible(selection_.caret);
    Notify({.content = true, .selection = true, .shown = true});
}

void TextPane::SelectionMoved(bool showCaret)
{
    if (showCaret)
        scroller_.EnsureVisible(selection_.caret);
    Notify({.selection = true, .shown = true});
}

store::FormatId TextPane::FormatForTyping()
{
    // Typed text takes the format of the character before it, unless that ends a paragraph,
    // without what only a paragraph's break carries.
    const Position at = selection_.Start();
    if (at > 0 && document_.At(at - 1) != u'\n')
        return document_.CharactersOf(document_.FormatAt(at - 1));
    // At the start of a paragraph the character after the caret decides, even if it is a break; at
    // the end of the text, after a break or with no text at all, the pane's own format serves.
    if (at < document_.Length())
        return document_.CharactersOf(document_.FormatAt(at));
    return store::FormatTable::kPaneFormat;
}

void TextPane::ReplaceSelection(std::u16string_view typed, bool typing)
{
    // Line ends typed or pasted become paragraph breaks, as in the pane's own text.
    const std::u16string text = base::WithLineFeeds(typed);
    const Position from = selection_.Start();
    const Position to = typing && overwriting_ && selection_.Empty() ? OverwrittenEnd(view::CharacterCount(text))
                                                                      : selection_.End();
    // Counted from the converted text: "a", CR LF, "b" typed at 10 is four units but becomes
    // three, so the caret lands at 13.
    const Position end = from + Position(text.size());
    // The history is given the selection before and after the edit, so selection_ must not change
    // until this call is done.
    history_.Replace(from, to, text, FormatForTyping(), typing, selection_, {end, end});
    selection_ = {end, end};
    stickyX_ = -1;
    ContentChanged();
}

void TextPane::ReplaceSelection(const store::Fragment &fragment)
{
    const Position from = selection_.Start();
    const Position end = from + fragment.Length();
    history_.Replace(from, selection_.End(), fragment, selection_, {end, end});
    selection_ = {end, end};
    stickyX_ = -1;
    ContentChanged();
}

// Selects the clamped range first, so the edit is an ordinary replacement: in a text of 10, the
// range 4 to 25 becomes 4 to 10. Typing is ended so that the edit joins no earlier run.
void TextPane::Replace(Position from, Position to, std::u16string_view text)
{
    const Position length = document_.Length();
    selection_ = {std::clamp<Position>(from, 0, length), std::clamp<Position>(to, 0, length)};
    history_.EndTyping();
    ReplaceSelection(text, false);
}

void TextPane::DeleteSelectionOr(Position from, Position to)
{
    if (selection_.Empty())
        selection_ = {from, to};
    // Still empty when from equals to, so nothing is recorded or announced.
    if (selection_.Empty())
        return;
    ReplaceSelection(std::u16string_view(), false);
}

bool TextPane::RemoveBulletAtCaret()
{
    const Position caret = selection_.caret;
    if (!selection_.Empty() || !document_.StartsParagraph(caret))
        return false;
    store::ParagraphFormat plain = document_.ParagraphFormatAt(caret);
    // Clears the bullet in the copy and tests what it was; without a bullet the document stays
    // untouched.
    if (std::exchange(plain.bullet, 0) == 0)
        return false;
    history_.SetParagraph(caret, store::ParagraphRef(std::move(plain)), selection_);
    ContentChanged();
    return true;
}

void TextPane::InsertAt(Position at, const store::Fragment &fragment)
{
    at = std::clamp<Position>(at, 0, document_.Length());
    const store::Selection inserted{at, at + fragment.Length()};
    history_.Replace(at, at, fragment, selection_, inserted);
    selection_ = inserted;
    stickyX_ = -1;
    ContentChanged();
}

void TextPane::MoveSelectionTo(Position at)
{
    const Position start = selection_.Start();
    const Position end = selection_.End();
    if (at >= start && at <= end)
        return;
    // The stretch from the selection to the drop point is replaced by its two parts swapped:
    // one step, whose pieces share the document's chunks however long the selection is.
    const bool forward = at > end;
    // In "abcdef" with "bc" selected (1 to 3) and dropped at 5, "de" and "bc" replace 1 to 5,
    // giving "adebcf" with 3 to 5 selected.
    store::Fragment swapped = forward ? document_.Copy(end, at) : document_.Copy(start, end);
    swapped.Append(forward ? document_.Copy(start, end) : document_.Copy(at, start));
    const Position movedStart = forward ? at - (end - start) : at;
    const store::Selection moved{movedStart, movedStart + (end - start)};
    history_.Replace(std::min(start, at), std::max(end, at), swapped, selection_, moved);
    selection_ = moved;
    stickyX_ = -1;
    ContentChanged();
}

void TextPane::Undo()
{
    if (!history_.CanUndo())
        return;
    selection_ = history_.Undo();
    ContentChanged();
}

void TextPane::Redo()
{
    if (!history_.CanRedo())
        return;
    selection_ = history_.Redo();
    ContentChanged();
}

void TextPane::SetOverwriting(bool overwriting)
{
    overwriting_ = overwriting;
    Notify({.selection = true});
}

// Steps by whole characters and stops early at a line's end or the text's end: in "abc" and a
// break, five characters typed at 1 replace only up to 3.
Position TextPane::OverwrittenEnd(std::size_t count) const
{
    Position end = selection_.caret;
    for (; count > 0 && end < document_.Length() && !layout::EndsLine(document_.At(end)); --count)
        end = view::NextCharacter(document_, end);
    return end;
}

Position TextPane::CaretBlockEnd() const
{
    return overwriting_ && selection_.Empty() ? OverwrittenEnd(1) : selection_.caret;
}

void TextPane::Select(store::Selection selection, bool showCaret)
{
    const Position length = document_.Length();
    selection_ = {std::clamp<Position>(selection.anchor, 0, length), std::clamp<Position>(selection.caret, 0, length)};
    stickyX_ = -1;
    history_.EndTyping();
    SelectionMoved(showCaret);
}

void TextPane::MoveCaret(Position to, bool extend)
{
    Select({extend ? selection_.anchor : to, to});
}

void TextPane::MoveCaretByLines(std::int64_t lines, bool extend)
{
    const qreal x = stickyX_ < 0 ? caretMoves_.XOf(selection_.caret) : stickyX_;
    MoveCaret(caretMoves_.MoveVertically(selection_.caret, x, lines, extend), extend);
    // Put back after the move, because Select has just reset it to -1. A caret that passes through
    // a short line thus returns to its old x on the next long one.
    stickyX_ = x;
}

// With 20 whole lines shown, a page is 19 lines, so one stays in view; a tiny viewport still moves
// by one.
void TextPane::MoveCaretByPages(int pages, bool extend)
{
    // The page scrolls with the caret, which keeps its place on the screen.
    const std::int64_t lines = std::int64_t(pages) * std::max(shown_.WholeLineCount() - 1, 1);
    scroller_.ScrollLines(lines);
    MoveCaretByLines(lines, extend);
}

std::pair<Position, Position> TextPane::UnitAround(Position at, ClickUnit unit)
{
    switch (unit) {
    case ClickUnit::Word:
        return view::WordAround(document_, at);
    case ClickUnit::Line:
        return LineAround(at);
    case ClickUnit::Place:
        break;
    }
    return {at, at};
}

void TextPane::Click(QPointF point, ClickUnit unit, bool extend)
{
    const auto [start, end] = UnitAround(PositionAt(point), unit);
    clickUnit_ = unit;
    // When extending, the kept unit is the bare anchor, so a drag that follows turns about it:
    // with the anchor at 10, dragging to 4 selects back to 4 and dragging to 15 selects on to 15.
    clicked_ = extend ? store::Selection{selection_.anchor, selection_.anchor} : store::Selection{start, end};
    Select(extend ? store::Selection{selection_.anchor, end} : clicked_, false);
}

// With the word 10 to 15 double-clicked, dragging into the word 2 to 6 puts the anchor at 15 and
// the caret at 2; dragging into 20 to 24 puts them at 10 and 24.
void TextPane::DragTo(QPointF point)
{
    // Before the unit first selected, the selection runs back from its end; after it, on
    // from its start.
    const auto [start, end] = UnitAround(PositionAt(point), clickUnit_);
    Select(start < clicked_.Start() ? store::Selection{clicked_.End(), start}
                                    : store::Selection{clicked_.Start(), std::max(end, clicked_.End())},
           false);
}

std::pair<Position, Position> TextPane::LineAround(Position at)
{
    const layout::LineSpan line = shown_.SpanAt(index_.LineAt(at).start);
    return {line.start, line.next};
}

void TextPane::ScrollLines(std::int64_t count)
{
    scroller_.ScrollLines(count);
    Notify({.shown = true});
}

void TextPane::ScrollToShow(Position from, Position to)
{
    // The start comes last so that it wins when the range is taller than the view.
    scroller_.EnsureVisible(to);
    scroller_.EnsureVisible(from);
    Notify({.shown = true});
}

void TextPane::ScrollBarMoved(int value)
{
    scroller_.ScrollBarMoved(value);
    Notify({.shown = true});
}

// Observers are told after every round, with no flag set when the top line still starts at the
// same position.
void TextPane::CountLines(std::chrono::steady_clock::duration budget)
{
    const Position top = shown_.Top().start;
    index_.CountSome(budget);
    shown_.Refresh();
    Notify({.shown = shown_.Top().start != top});
}

void TextPane::Paint(QPainter &painter, const QRectF &clip, bool caretShown, const QPalette &palette)
{
    view::PaintLines(painter, shown_, layouts_, clip, selection_, caretShown, CaretBlockEnd(), palette);
}

} // namespace pane
