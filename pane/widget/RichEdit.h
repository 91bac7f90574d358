#pragma once

#include "base/AnsiString.h"
#include "base/ListText.h"
#include "pane/access/AccessibleEvents.h"
#include "pane/rtf/RtfWriter.h"
#include "pane/TextPane.h"
#include "pane/widget/RichEditStrings.h"
#include "platform/Events.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QClipboard>
#include <QElapsedTimer>

#include <memory>
#include <optional>

class QMimeData;

// The list pane: rich text, editable, word wrap, vertical scroll bar always shown and greyed
// while the text fits, the selection shown without the focus, Tab moving the focus on. A thin
// adapter from Qt's events to the engine's front door (pane::TextPane), which keeps a list of
// any length shown and editable at once: only the lines on screen are laid out, and the lines
// above are counted while the window is idle.
class TRichEdit : public QAbstractScrollArea, private pane::PaneObserver {
public:
    explicit TRichEdit(QWidget *parent = nullptr);
    ~TRichEdit() override;

    // Replaces the whole content with one text (Windows-1252 bytes; CR LF, CR and LF end
    // paragraphs), in the pane's own format. Not undoable, as a new text is not.
    void SetText(const AnsiString &text);
    // The same for a list, described or held: a described list is referred to, not copied.
    void SetText(const base::ListText &list);
    // Replaces the whole content with a document (a loaded file), the same way.
    void SetDocument(pane::store::Document &&document);
    // While a big file loads: its start, shown in place of the content, which stays as it was
    // underneath until the load ends and replaces it, or fails and leaves it.
    void ShowLoadingStart(pane::store::Document &&start);
    void EndLoadingStart();
    // What a screen reader is told each time the program replaces the whole content (a
    // search's list, a loaded file), wherever the focus is; nothing when empty.
    void SetContentNotice(const QString &notice) { contentNotice_ = notice; }
    const pane::store::Document *LoadingStart() const { return loading_ ? &loading_->Document() : nullptr; }

    const pane::store::Document &Document() const { return pane_.Document(); }
    // The whole text, paragraphs separated by '\n'.
    QString Text() const;
    pane::store::Selection Selection() const { return pane_.Selection(); }
    void SetSelection(pane::store::Selection selection) { pane_.Select(selection); }
    QString SelText() const;

    // Runs after every change of the content, by the user or by the program.
    TNotifyEvent OnChange;

    TRichEditStrings *const Lines;

    // Whether every line of the content is counted (the scroll bar exact), as it is once the
    // window has been idle a moment after a change.
    bool LinesCounted() const { return pane_.LinesCounted(); }

    // What the tests need of the view, in the viewport's coordinates.
    QRect CaretRectangle();
    pane::Position PositionAt(QPoint viewportPoint) { return pane_.PositionAt(viewportPoint); }

    // The engine, and the stretch of its text that screen readers' offsets address, for its
    // accessibility.
    pane::TextPane &Pane() { return pane_; }
    const pane::access::OffsetWindow &AccessibleOffsets() const { return accessibility_.Window(); }

    // The pane's font as RTF names it, in files and on the clipboard, so that other programs
    // show the text as the pane does.
    pane::rtf::PaneFont RtfFont() const;

    QSize sizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void PaneChanged(const pane::PaneChange &change) override;
    void ContentShown();

    // Keys that move the caret or select (RichEditKeyboard.cpp).
    bool MoveByKey(QKeyEvent *event);
    // Keys that edit.
    bool EditByKey(QKeyEvent *event);
    void ReplaceSelection(const QString &text, bool typing);

    // The clipboards (RichEditClipboard.cpp).
    QMimeData *CopiedSelection();
    // Whether a format the pane pastes is offered, and what the pane makes of it.
    static bool Takes(const QMimeData *offered);
    std::optional<pane::store::Fragment> FragmentOf(const QMimeData *offered);
    // Pasted text, in the format typed at the caret.
    pane::store::Fragment Typed(const QString &pasted);
    void Copy(QClipboard::Mode mode = QClipboard::Clipboard);
    void Cut();
    void Paste(QClipboard::Mode mode = QClipboard::Clipboard);
    bool CanPaste() const;
    void SelectAll();
    // X11's primary selection follows what is selected by keys or the mouse.
    void ShareSelection();

    // The context menu (RichEditMouse.cpp): where the mouse is, or for the keyboard, at the caret.
    void ShowContextMenu(QPoint globalPos);
    QPoint KeyboardMenuPoint();

    // Dragging the selection and dropping text (RichEditDragDrop.cpp): a press inside the
    // selection may start a drag rather than a new selection.
    bool MayDragFrom(QPointF point);
    void StartDrag();
    void ShowDropPlace(std::optional<pane::Position> at);

    // What the viewport shows: the content, or the start of a file being loaded.
    pane::TextPane &ShownPane() { return loading_ ? *loading_ : pane_; }
    void UpdateScrollBar();
    void RestartCaretBlink();
    void AutoScroll();

    pane::TextPane pane_;
    std::unique_ptr<pane::TextPane> loading_;
    pane::access::AccessibleEvents accessibility_{this, pane_};
    QString contentNotice_;
    bool caretShown_ = true;
    bool settingScrollBar_ = false;
    bool selectingByMouse_ = false;
    QElapsedTimer doubleClicked_;   // since the last double click, which a third click follows
    QPoint doubleClickedAt_;
    QPoint mouseAt_;
    std::optional<QPoint> dragFrom_;   // a press inside the selection, until it moves or lets go
    std::optional<pane::Position> dropAt_;
    bool movedInside_ = false;         // the drag just ended by a drop into this pane
    QBasicTimer caretBlink_;
    QBasicTimer counting_;
    QBasicTimer autoScroll_;
};
