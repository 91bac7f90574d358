// The pane's mouse and context menu.
#include "pane/widget/RichEdit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>

namespace {

constexpr int kAutoScrollInterval = 50;

// The context menu's captions, in the user's language as Qt's own text edits show them.
QString Caption(const char *text, QKeySequence::StandardKey key = QKeySequence::UnknownKey)
{
    QString caption = QCoreApplication::translate("QWidgetTextControl", text);
    if (key != QKeySequence::UnknownKey)
        caption += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    return caption;
}

} // namespace

void TRichEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Qt tells of no third click: a press soon after a double click, and where it was, is one.
    const bool tripleClick = doubleClicked_.isValid() && !doubleClicked_.hasExpired(QApplication::doubleClickInterval())
        && (event->position().toPoint() - doubleClickedAt_).manhattanLength() < QApplication::startDragDistance();
    doubleClicked_.invalidate();
    if (!tripleClick && !(event->modifiers() & Qt::ShiftModifier) && MayDragFrom(event->position())) {
        dragFrom_ = event->position().toPoint();
        return;
    }
    selectingByMouse_ = true;
    if (tripleClick)
        pane_.Click(event->position(), pane::TextPane::ClickUnit::Line);
    else
        pane_.Click(event->position(), pane::TextPane::ClickUnit::Place, event->modifiers() & Qt::ShiftModifier);
}

void TRichEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    doubleClicked_.start();
    doubleClickedAt_ = event->position().toPoint();
    selectingByMouse_ = true;
    pane_.Click(event->position(), pane::TextPane::ClickUnit::Word);
}

void TRichEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (dragFrom_) {
        if ((event->buttons() & Qt::LeftButton)
            && (event->position().toPoint() - *dragFrom_).manhattanLength() >= QApplication::startDragDistance()) {
            dragFrom_.reset();
            StartDrag();
        }
        return;
    }
    if (!selectingByMouse_ || !(event->buttons() & Qt::LeftButton))
        return;
    mouseAt_ = event->position().toPoint();
    // Dragging past the top or the bottom scrolls, a line at a time, while the mouse stays out.
    if (mouseAt_.y() < 0 || mouseAt_.y() >= viewport()->height())
        autoScroll_.start(kAutoScrollInterval, this);
    else
        autoScroll_.stop();
    pane_.DragTo(mouseAt_);
}

void TRichEdit::AutoScroll()
{
    pane_.ScrollLines(mouseAt_.y() < 0 ? -1 : 1);
    pane_.DragTo(mouseAt_);
}

void TRichEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // A press inside the selection that did not drag places the caret, as any click does.
    if (event->button() == Qt::LeftButton && dragFrom_) {
        dragFrom_.reset();
        pane_.Click(event->position(), pane::TextPane::ClickUnit::Place);
        return;
    }
    if (event->button() == Qt::LeftButton && selectingByMouse_) {
        selectingByMouse_ = false;
        autoScroll_.stop();
        ShareSelection();
        return;
    }
    // X11's middle button pastes the primary selection where it is clicked.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        const pane::Position at = pane_.PositionAt(event->position());
        pane_.Select({at, at}, false);
        Paste(QClipboard::Selection);
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void TRichEdit::contextMenuEvent(QContextMenuEvent *event)
{
    ShowContextMenu(event->reason() == QContextMenuEvent::Keyboard ? KeyboardMenuPoint() : event->globalPos());
}

QPoint TRichEdit::KeyboardMenuPoint()
{
    // Under the caret, whose line stays readable; at the top left when the caret is scrolled away.
    const QRect caret = CaretRectangle();
    return viewport()->mapToGlobal(caret.isNull() ? QPoint() : caret.bottomLeft() + QPoint(0, 1));
}

void TRichEdit::ShowContextMenu(QPoint globalPos)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool selected = !Selection().Empty();
    menu->addAction(Caption("&Undo", QKeySequence::Undo), this, [this] { pane_.Undo(); })->setEnabled(pane_.CanUndo());
    menu->addAction(Caption("&Redo", QKeySequence::Redo), this, [this] { pane_.Redo(); })->setEnabled(pane_.CanRedo());
    menu->addSeparator();
    menu->addAction(Caption("Cu&t", QKeySequence::Cut), this, [this] { Cut(); })->setEnabled(selected);
    menu->addAction(Caption("&Copy", QKeySequence::Copy), this, [this] { Copy(); })->setEnabled(selected);
    menu->addAction(Caption("&Paste", QKeySequence::Paste), this, [this] { Paste(); })
        ->setEnabled(CanPaste());
    menu->addAction(Caption("Delete"), this, [this] { pane_.DeleteSelectionOr(Selection().caret, Selection().caret); })
        ->setEnabled(selected);
    menu->addSeparator();
    menu->addAction(Caption("Select All", QKeySequence::SelectAll), this, [this] { SelectAll(); })
        ->setEnabled(Document().Length() > 0);
    menu->popup(globalPos);
}

