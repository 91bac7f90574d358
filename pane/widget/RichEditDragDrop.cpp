// The pane's drag and drop, as a rich edit's: the selection dragged moves (Ctrl copies), within
// the pane or out to another program; text or RTF dropped from elsewhere is inserted where it
// falls, and selected.
#include "pane/widget/RichEdit.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

bool TRichEdit::MayDragFrom(QPointF point)
{
    const pane::store::Selection selected = Selection();
    const std::optional<pane::Position> at = pane_.CharacterAt(point);
    return !selected.Empty() && at && *at >= selected.Start() && *at < selected.End();
}

void TRichEdit::StartDrag()
{
    auto *drag = new QDrag(this);
    drag->setMimeData(CopiedSelection());
    const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // A move out takes the text away, as a cut does; a move within the pane was made by the
    // drop. Another field of this window takes a copy only: it may keep just what fits in it.
    const QObject *target = drag->target();
    const bool outOfThisProgram = !target || !target->isWidgetType();
    if (done == Qt::MoveAction && !movedInside_ && outOfThisProgram)
        pane_.DeleteSelectionOr(Selection().caret, Selection().caret);
    movedInside_ = false;
}

void TRichEdit::ShowDropPlace(std::optional<pane::Position> at)
{
    if (dropAt_ == at)
        return;
    dropAt_ = at;
    viewport()->update();
}

void TRichEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (Takes(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TRichEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (!Takes(event->mimeData())) {
        event->ignore();
        return;
    }
    const pane::Position at = pane_.PositionAt(event->position());
    const pane::store::Selection selected = Selection();
    if (event->source() == this && at >= selected.Start() && at <= selected.End()) {
        // Onto itself: nothing would change.
        ShowDropPlace(std::nullopt);
        event->ignore();
        return;
    }
    ShowDropPlace(at);
    if (event->source() == this)
        event->setDropAction(event->modifiers() & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction);
    else
        event->setDropAction(event->proposedAction());
    event->accept();
}

void TRichEdit::dragLeaveEvent(QDragLeaveEvent *)
{
    ShowDropPlace(std::nullopt);
}

void TRichEdit::dropEvent(QDropEvent *event)
{
    ShowDropPlace(std::nullopt);
    const pane::Position at = pane_.PositionAt(event->position());
    if (event->source() == this && !(event->modifiers() & Qt::ControlModifier)) {
        pane_.MoveSelectionTo(at);
        movedInside_ = true;
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    const std::optional<pane::store::Fragment> dropped = FragmentOf(event->mimeData());
    if (!dropped) {
        event->ignore();
        return;
    }
    pane_.InsertAt(at, *dropped);
    event->setDropAction(event->source() == this ? Qt::CopyAction : event->proposedAction());
    event->accept();
    setFocus(Qt::MouseFocusReason);
}
