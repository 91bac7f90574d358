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

AccessibleEvents::AccessibleEvents(QObject *widget, TextPane &pane)
    : widget_(widget), pane_(pane), document_(pane.Document()), length_(document_.Length())
{
    pane_.AddObserver(this);
}

AccessibleEvents::~AccessibleEvents()
{
    pane_.RemoveObserver(this);
}

void AccessibleEvents::PaneChanged(const PaneChange &change)
{
    if (change.content)
        ContentChanged(pane_.Selection());
    else if (change.selection)
        SelectionMoved(pane_.Selection());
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
    if (Listening() && (removed > 0 || inserted > 0))
        edits_.push_back({at, removed, inserted});
}

void AccessibleEvents::ContentReset()
{
    reset_ = true;
    edits_.clear();
}

void AccessibleEvents::ContentChanged(store::Selection selection)
{
    if (Listening()) {
        TellEdits();
        TellSelection(selection);
    }
    edits_.clear();
    reset_ = false;
    length_ = document_.Length();
    Remember(selection);
}

void AccessibleEvents::SelectionMoved(store::Selection selection)
{
    if (Listening())
        TellSelection(selection);
    Remember(selection);
}

void AccessibleEvents::TellEdits()
{
    if (reset_) {
        const QString removed = Blanks(length_);
        const QString inserted = AccessibleText(document_, 0, document_.Length());
        if (removed.isEmpty() && !inserted.isEmpty())
            Send<QAccessibleTextInsertEvent>(widget_, 0, inserted);
        else if (!removed.isEmpty() && inserted.isEmpty())
            Send<QAccessibleTextRemoveEvent>(widget_, 0, removed);
        else if (!removed.isEmpty())
            Send<QAccessibleTextUpdateEvent>(widget_, 0, removed, inserted);
        return;
    }
    // Replacing a selection (typing over it, pasting, undoing) removes, then inserts at the
    // same place: one update, as Qt's own text edits tell it.
    if (edits_.size() == 2 && edits_[0].inserted == 0 && edits_[1].removed == 0 && edits_[0].at == edits_[1].at) {
        Send<QAccessibleTextUpdateEvent>(widget_, ToOffset(edits_[0].at), RemovedText(edits_[0], true),
                                         InsertedText(edits_[1]));
        return;
    }
    for (std::size_t index = 0; index < edits_.size(); ++index) {
        const Edit &edit = edits_[index];
        if (edit.removed > 0)
            Send<QAccessibleTextRemoveEvent>(widget_, ToOffset(edit.at), RemovedText(edit, index == 0));
        if (edit.inserted > 0)
            Send<QAccessibleTextInsertEvent>(widget_, ToOffset(edit.at), InsertedText(edit));
    }
}

void AccessibleEvents::TellSelection(store::Selection selection)
{
    if (selection.caret != told_.caret)
        Send<QAccessibleTextCursorEvent>(widget_, ToOffset(selection.caret));
    const bool rangeMoved = selection.Start() != told_.Start() || selection.End() != told_.End();
    if (rangeMoved && !(selection.Empty() && told_.Empty()))
        Send<QAccessibleTextSelectionEvent>(widget_, ToOffset(selection.Start()), ToOffset(selection.End()));
}

QString AccessibleEvents::RemovedText(const Edit &edit, bool first) const
{
    // The text kept describes the document before the first edit only.
    const bool kept = first && nearKept_ && edit.at >= nearFrom_
        && edit.at + edit.removed <= nearFrom_ + Position(near_.size());
    if (!kept)
        return Blanks(edit.removed);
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
    const Position to = std::min(std::min(selection.End(), selection.Start() + kNearSelection) + kNearReach,
                                 document_.Length());
    near_ = document_.Text(nearFrom_, to);
}

} // namespace pane::access
