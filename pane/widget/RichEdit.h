#pragma once
// CONTRACT (platform layer, list pane).

#include "base/AnsiString.h"
#include "pane/access/AccessibleEvents.h"
#include "pane/layout/Fonts.h"
#include "pane/layout/LineBreaker.h"
#include "pane/layout/LineIndex.h"
#include "pane/store/Document.h"
#include "pane/store/EditHistory.h"
#include "pane/view/View.h"
#include "platform/Events.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QClipboard>

class TRichEdit;
namespace pane::access {
class PaneAccessible;
}

// The pane's lines as a whole, and its one file.
class TRichEditStrings {
public:
    explicit TRichEditStrings(TRichEdit &owner) : owner_(owner) {}
    // Replaces the pane's content with the file's: RTF, or plain Windows-1252 text.
    // Throws Exception("Impossible d'ouvrir le fichier <name>") or ("Erreur au chargement du flux").
    void LoadFromFile(const QString &fileName);
    // Writes the pane's content as RTF; never leaves an old file empty or half-written.
    // Throws Exception("Impossible de créer le fichier <name>") or ("Erreur à l'enregistrement du flux").
    void SaveToFile(const QString &fileName);

private:
    TRichEdit &owner_;
};

// The list pane: rich text, editable, word wrap, vertical scroll bar always shown and greyed
// while the text fits, the selection shown without the focus, Tab moving the focus on. It
// draws and edits its own document, so that a list of any length shows at once and takes a
// keystroke at once: only the lines on screen are laid out, and the lines above are counted
// while the window is idle.
class TRichEdit : public QAbstractScrollArea {
public:
    explicit TRichEdit(QWidget *parent = nullptr);
    ~TRichEdit() override;

    // Replaces the whole content with one text (Windows-1252 bytes; CR LF, CR and LF end
    // paragraphs), in the pane's own format. Not undoable, as a new text is not.
    void SetText(const AnsiString &text);
    // Replaces the whole content with a document (a loaded file), the same way.
    void SetDocument(pane::store::Document &&document);

    const pane::store::Document &Document() const { return document_; }
    // The whole text, paragraphs separated by '\n'.
    QString Text() const;
    pane::store::Selection Selection() const { return selection_; }
    void SetSelection(pane::store::Selection selection);
    QString SelText() const;

    // Runs after every change of the content, by the user or by the program.
    TNotifyEvent OnChange;

    TRichEditStrings *const Lines;

    // Whether every line of the content is counted (the scroll bar exact), as it is once the
    // window has been idle a moment after a change.
    bool LinesCounted() const { return layout_.Settled(); }

    // What the accessibility interface and the tests need of the view.
    QRect CaretRectangle();
    pane::Position PositionAt(QPoint viewportPoint);
    // Replaces [from, to) as an edit the user can undo.
    void ReplaceRange(pane::Position from, pane::Position to, const QString &text);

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

private:
    friend class pane::access::PaneAccessible;

    // Keys that move the caret or select.
    bool MoveByKey(QKeyEvent *event);
    // Keys that edit.
    bool EditByKey(QKeyEvent *event);
    void MoveCaret(pane::Position to, bool select, bool keepX = false);
    void ReplaceSelection(const QString &text, bool typing);
    void ReplaceSelection(const pane::store::Fragment &fragment);
    void DeleteSelectionOr(pane::Position from, pane::Position to);
    pane::store::FormatId FormatForTyping() const;

    void Copy(QClipboard::Mode mode = QClipboard::Clipboard);
    void Cut();
    void Paste(QClipboard::Mode mode = QClipboard::Clipboard);
    void Undo();
    void Redo();
    void SelectAll();

    // After any change of content, selection or scrolling.
    void ContentChanged();
    void SelectionMoved(bool scrollToCaret = true);
    void UpdateScrollBar();
    void StartCounting();
    void RestartCaretBlink();
    void ShareSelection();
    void AutoScroll();
    void Relayout();
    int ScrollShift();

    pane::store::Document document_;
    pane::layout::Fonts fonts_;
    pane::layout::LineBreaker breaker_;
    pane::layout::LineIndex layout_;
    pane::view::View view_;
    pane::store::EditHistory history_;
    pane::store::Selection selection_;
    qreal stickyX_ = -1;          // the caret's x kept over Up and Down
    bool caretShown_ = true;
    bool settingScrollBar_ = false;
    bool selectingByMouse_ = false;
    bool selectingWords_ = false;
    pane::store::Selection wordSelected_;
    QPoint mouseAt_;
    QBasicTimer caretBlink_;
    QBasicTimer counting_;
    QBasicTimer autoScroll_;
    pane::access::AccessibleEvents accessibility_{this, document_};
};
