// The pane's mouse, context menu and clipboard.
#include "pane/widget/RichEdit.h"

#include "pane/rtf/RtfReader.h"
#include "pane/view/ClipboardData.h"
#include "pane/view/TextBoundaries.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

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

// What Paste takes: text (our own copy offers it too) or RTF.
bool Pastable(const QMimeData *offered)
{
    if (!offered)
        return false;
    const QStringList &rtf = pane::view::ClipboardData::RtfFormats();
    return offered->hasText() || std::any_of(rtf.begin(), rtf.end(), [&](const QString &format) { return offered->hasFormat(format); });
}

} // namespace

void TRichEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const pane::Position at = view_.PositionAt(event->position());
    if (event->modifiers() & Qt::ShiftModifier)
        selection_.caret = at;
    else
        selection_ = {at, at};
    selectingByMouse_ = true;
    selectingWords_ = false;
    stickyX_ = -1;
    history_.EndTyping();
    SelectionMoved(false);
}

void TRichEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    const auto [start, end] = pane::view::WordAround(document_, view_.PositionAt(event->position()));
    selection_ = {start, end};
    wordSelected_ = selection_;
    selectingByMouse_ = true;
    selectingWords_ = true;
    SelectionMoved(false);
}

void TRichEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (!selectingByMouse_ || !(event->buttons() & Qt::LeftButton))
        return;
    mouseAt_ = event->position().toPoint();
    // Dragging past the top or the bottom scrolls, a line at a time, while the mouse stays out.
    if (mouseAt_.y() < 0 || mouseAt_.y() >= viewport()->height())
        autoScroll_.start(kAutoScrollInterval, this);
    else
        autoScroll_.stop();
    const pane::Position at = view_.PositionAt(mouseAt_);
    if (selectingWords_) {
        const auto [start, end] = pane::view::WordAround(document_, at);
        selection_ = at < wordSelected_.Start() ? pane::store::Selection{wordSelected_.End(), start}
                                                 : pane::store::Selection{wordSelected_.Start(), std::max(end, wordSelected_.End())};
    } else {
        selection_.caret = at;
    }
    SelectionMoved(false);
}

void TRichEdit::AutoScroll()
{
    view_.ScrollLines(mouseAt_.y() < 0 ? -1 : 1);
    selection_.caret = view_.PositionAt(mouseAt_);
    SelectionMoved(false);
}

void TRichEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && selectingByMouse_) {
        selectingByMouse_ = false;
        autoScroll_.stop();
        ShareSelection();
        return;
    }
    // X11's middle button pastes the primary selection where it is clicked.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        const pane::Position at = view_.PositionAt(event->position());
        selection_ = {at, at};
        Paste(QClipboard::Selection);
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void TRichEdit::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool selected = !selection_.Empty();
    menu->addAction(Caption("&Undo", QKeySequence::Undo), this, [this] { Undo(); })->setEnabled(history_.CanUndo());
    menu->addAction(Caption("&Redo", QKeySequence::Redo), this, [this] { Redo(); })->setEnabled(history_.CanRedo());
    menu->addSeparator();
    menu->addAction(Caption("Cu&t", QKeySequence::Cut), this, [this] { Cut(); })->setEnabled(selected);
    menu->addAction(Caption("&Copy", QKeySequence::Copy), this, [this] { Copy(); })->setEnabled(selected);
    menu->addAction(Caption("&Paste", QKeySequence::Paste), this, [this] { Paste(); })
        ->setEnabled(Pastable(QGuiApplication::clipboard()->mimeData()));
    menu->addAction(Caption("Delete"), this, [this] { DeleteSelectionOr(selection_.caret, selection_.caret); })
        ->setEnabled(selected);
    menu->addSeparator();
    menu->addAction(Caption("Select All", QKeySequence::SelectAll), this, [this] { SelectAll(); })
        ->setEnabled(document_.Length() > 0);
    menu->popup(event->globalPos());
}

void TRichEdit::Copy(QClipboard::Mode mode)
{
    if (selection_.Empty())
        return;
    QGuiApplication::clipboard()->setMimeData(new pane::view::ClipboardData(document_.Copy(selection_.Start(), selection_.End())),
                                              mode);
}

void TRichEdit::ShareSelection()
{
    if (QGuiApplication::clipboard()->supportsSelection())
        Copy(QClipboard::Selection);
}

void TRichEdit::Cut()
{
    if (selection_.Empty())
        return;
    Copy();
    DeleteSelectionOr(selection_.caret, selection_.caret);
}

void TRichEdit::Paste(QClipboard::Mode mode)
{
    const QMimeData *offered = QGuiApplication::clipboard()->mimeData(mode);
    if (!offered)
        return;
    // Our own copy comes back with its formatting as it is; other programs' RTF through our
    // reader; anything else as plain text.
    if (const auto *ours = dynamic_cast<const pane::view::ClipboardData *>(offered)) {
        ReplaceSelection(ours->Copied());
        return;
    }
    for (const QString &format : pane::view::ClipboardData::RtfFormats()) {
        if (!offered->hasFormat(format))
            continue;
        const QByteArray bytes = offered->data(format);
        if (std::optional<pane::store::Document> pasted = pane::rtf::ReadRtf(std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
            ReplaceSelection(pasted->Copy(0, pasted->Length()));
            return;
        }
    }
    if (offered->hasText())
        ReplaceSelection(offered->text(), false);
}
