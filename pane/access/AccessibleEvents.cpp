/*
 * Queues the document's edits while an operation on the pane runs, and sends them as Qt
 * accessibility events once PaneChanged ends it. TextReplaced records what each edit removed from
 * and inserted into the offset window, whose edges move along; ContentReset drops the queue for a
 * whole new text. PaneChanged then places the window for the caret, tells the text before the
 * selection, and keeps the text around the selection, which words the next operation's first
 * removal.
 */
#include "pane/access/AccessibleEvents.h"

#include "pane/access/AccessibleText.h"

#include <QAccessible>

#include <algorithm>
#include <utility>

namespace pane::access {
namespace {

AccessibleEvents::Sink sink = nullptr;

// A deletion by the keyboard reaches a character or a word past the selection.
constexpr Position kNearReach = 256;
// The longest selection kept, to tell what cutting it or typing over it removed.
constexpr Position kNearSelection = Position(1) << 16;

// The event lives on this stack frame, so a sink must be done with the pointer when it returns.
template <class Event, class... Arguments> void Send(Arguments &&...arguments)
{
    Event event(std::forward<Arguments>(arguments)...);
    if (sink)
        sink(&event);
    else
        QAccessible::updateAccessibility(&event);
}

QString Blanks(Position length)
{
    return QString(qsizetype(std::min(length, kAccessibleTextLimit)), QLatin1Char(' '));
}

} // namespace

// The window is placed before the pane is observed, so the first edit finds its edges set. No text
// is kept yet: a removal in the first operation is told as spaces.
AccessibleEvents::AccessibleEvents(QObject *widget, TextPane &pane)
    : widget_(widget), pane_(pane), document_(pane.Document()), window_(document_)
{
    window_.Follow(pane_.Selection().caret);
    toldLength_ = window_.Range().to - window_.Range().from;
    pane_.AddObserver(this);
}

AccessibleEvents::~AccessibleEvents()
{
    // The pane must outlive this object, which still calls it here.
    pane_.RemoveObserver(this);
}

void AccessibleEvents::PaneChanged(const PaneChange &change)
{
    if (!change.content && !change.selection)
        return;
    const store::Selection selection = pane_.Selection();
    // Done even when nobody listens, since Window() must stay right for requests.
    const bool windowMoved = window_.Follow(selection.caret);
    if (Listening()) {
        if (change.content || windowMoved)
            TellText(windowMoved);
        TellSelection(selection, windowMoved);
    }
    edits_.clear();
    edited_ = false;
    reset_ = false;
    toldLength_ = window_.Range().to - window_.Range().from;
    Remember(selection);
}

void AccessibleEvents::SetSink(Sink newSink)
{
    sink = newSink;
}

bool AccessibleEvents::Listening()
{
    return sink || QAccessible::isActive();
}

void AccessibleEvents::TextReplaced(Position at, Position removed, Position inserted)
{
    // Noted ahead of the early return and the window check: an edit that is not queued still makes
    // the kept text out of date for the next one.
    const bool first = !edited_;
    edited_ = true;
    // The text removed from the window, then the text inserted into it.
    const TextRange gone = window_.Clip({at, at + removed});
    // The removal's offset is taken before Replaced moves the edges, the insertion's after. With
    // the window at [100, 200), replacing 20 characters at 90 by 5 removes [100, 110) at offset 0;
    // the window becomes [90, 185) and the insertion is at offset 0 too, so TellText sends one
    // update.
    const Position goneOffset = gone.from - window_.Range().from;
    window_.Replaced(at, removed, inserted);
    if (!Listening())
        return;
    if (gone.to > gone.from)
        edits_.push_back({gone.from, gone.to - gone.from, 0, goneOffset, first});
    const TextRange window = window_.Range();
    if (inserted > 0 && at >= window.from && at <= window.to)
        edits_.push_back({at, 0, inserted, at - window.from, false});
}

void AccessibleEvents::ContentReset()
{
    // Needed besides the window's move: when the new content is empty, the forgotten window stays
    // [0, 0) and Follow reports no move.
    reset_ = true;
    edits_.clear();
    window_.Forget();
}

void AccessibleEvents::TellText(bool windowMoved)
{
    // The queued offsets count from the window's former start, so they are passed over here.
    if (reset_ || windowMoved) {
        TellWindowReplaced();
        return;
    }
    // Replacing a selection (typing over it, pasting, undoing) removes, then inserts at the
    // same place: one update, as Qt's own text edits tell it.
    if (edits_.size() == 2 && edits_[0].inserted == 0 && edits_[1].removed == 0
        && edits_[0].offset == edits_[1].offset) {
        Send<QAccessibleTextUpdateEvent>(widget_, ToOffset(edits_[0].offset), RemovedText(edits_[0]),
                                         InsertedText(edits_[1]));
        return;
    }
    // Told in the order made, as each offset supposes the edits before it are already applied.
    for (const Edit &edit : edits_) {
        if (edit.removed > 0)
            Send<QAccessibleTextRemoveEvent>(widget_, ToOffset(edit.offset), RemovedText(edit));
        if (edit.inserted > 0)
            Send<QAccessibleTextInsertEvent>(widget_, ToOffset(edit.offset), InsertedText(edit));
    }
}

void AccessibleEvents::TellWindowReplaced()
{
    const TextRange window = window_.Range();
    const QString removed = Blanks(toldLength_);
    const QString inserted = AccessibleText(document_, window.from, window.to);
    if (removed.isEmpty() && !inserted.isEmpty())
        Send<QAccessibleTextInsertEvent>(widget_, 0, inserted);
    else if (!removed.isEmpty() && inserted.isEmpty())
        Send<QAccessibleTextRemoveEvent>(widget_, 0, removed);
    else if (!removed.isEmpty())
        Send<QAccessibleTextUpdateEvent>(widget_, 0, removed, inserted);
}

void AccessibleEvents::TellSelection(store::Selection selection, bool windowMoved)
{
    // A moved window changes every offset: the caret and the selection are told again.
    if (windowMoved || selection.caret != told_.caret)
        Send<QAccessibleTextCursorEvent>(widget_, window_.ToOffset(selection.caret));
    const bool rangeMoved = windowMoved || selection.Start() != told_.Start() || selection.End() != told_.End();
    // A bare caret going from 5 to 9 needs only the cursor event; a selection [5, 9) collapsing to
    // 9 is told as the empty range 9, 9.
    if (rangeMoved && !(selection.Empty() && told_.Empty()))
        Send<QAccessibleTextSelectionEvent>(widget_, window_.ToOffset(selection.Start()),
                                            window_.ToOffset(selection.End()));
}

QString AccessibleEvents::RemovedText(const Edit &edit) const
{
    // The text kept describes the document before the first edit only.
    const bool kept = edit.first && nearKept_ && edit.at >= nearFrom_
        && edit.at + edit.removed <= nearFrom_ + Position(near_.size());
    if (!kept)
        return Blanks(edit.removed);
    // With the caret at 1000 the kept text starts at 744, so a backspace removing the character at
    // 999 reads index 255.
    return QString::fromStdU16String(near_.substr(std::size_t(edit.at - nearFrom_), std::size_t(edit.removed)));
}

QString AccessibleEvents::InsertedText(const Edit &edit) const
{
    return AccessibleText(document_, edit.at, edit.at + edit.inserted);
}

void AccessibleEvents::Remember(store::Selection selection)
{
    told_ = selection;
    nearKept_ = Listening();
    near_.clear();
    if (!nearKept_)
        return;
    nearFrom_ = std::max<Position>(selection.Start() - kNearReach, 0);
    // A selection of 100,000 characters is kept only up to 65,792 past its start, so cutting it is
    // told as spaces.
    const Position to = std::min(std::min(selection.End(), selection.Start() + kNearSelection) + kNearReach,
                                 document_.Length());
    near_ = document_.Text(nearFrom_, to);
}

} // namespace pane::access
