// The pane's keyboard: moving and selecting, editing, the clipboard, undo, input methods.
#include "pane/widget/RichEdit.h"

#include "base/LineEnds.h"
#include "base/Utf16.h"
#include "pane/view/TextBoundaries.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

struct KeyMove {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
};

bool Matches(QKeyEvent *event, const KeyMove &keys, bool &select)
{
    if (event->matches(keys.move))
        select = false;
    else if (event->matches(keys.select))
        select = true;
    else
        return false;
    return true;
}


} // namespace

bool TRichEdit::MoveByKey(QKeyEvent *event)
{
    const pane::Position caret = selection_.caret;
    bool select = false;
    const auto vertical = [&](std::int64_t lines) {
        if (stickyX_ < 0)
            stickyX_ = view_.XOf(caret);
        MoveCaret(view_.MoveVertically(caret, stickyX_, lines), select, true);
    };
    if (Matches(event, {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar}, select)) {
        MoveCaret(!select && !selection_.Empty() ? selection_.End() : pane::view::NextCharacter(document_, caret), select);
    } else if (Matches(event, {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar}, select)) {
        MoveCaret(!select && !selection_.Empty() ? selection_.Start() : pane::view::PreviousCharacter(document_, caret), select);
    } else if (Matches(event, {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord}, select)) {
        MoveCaret(pane::view::NextWordStart(document_, caret), select);
    } else if (Matches(event, {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord}, select)) {
        MoveCaret(pane::view::PreviousWordStart(document_, caret), select);
    } else if (Matches(event, {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine}, select)) {
        MoveCaret(view_.LineStartOf(caret), select);
    } else if (Matches(event, {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine}, select)) {
        MoveCaret(view_.LineEndOf(caret), select);
    } else if (Matches(event, {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument}, select)) {
        MoveCaret(0, select);
    } else if (Matches(event, {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument}, select)) {
        MoveCaret(document_.Length(), select);
    } else if (Matches(event, {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine}, select)) {
        vertical(1);
    } else if (Matches(event, {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine}, select)) {
        vertical(-1);
    } else if (Matches(event, {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage}, select)) {
        // The page scrolls with the caret, which keeps its place on the screen.
        const int page = std::max(view_.WholeLineCount() - 1, 1);
        view_.ScrollLines(page);
        vertical(page);
    } else if (Matches(event, {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage}, select)) {
        const int page = std::max(view_.WholeLineCount() - 1, 1);
        view_.ScrollLines(-page);
        vertical(-page);
    } else if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
    } else {
        return false;
    }
    return true;
}

bool TRichEdit::EditByKey(QKeyEvent *event)
{
    const pane::Position caret = selection_.caret;
    const bool ctrlOnly = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (event->matches(QKeySequence::Undo)) {
        Undo();
    } else if (event->matches(QKeySequence::Redo) || (ctrlOnly && event->key() == Qt::Key_Y)) {
        Redo();
    } else if (event->matches(QKeySequence::Cut)) {
        Cut();
    } else if (event->matches(QKeySequence::Copy)) {
        Copy();
    } else if (event->matches(QKeySequence::Paste)) {
        Paste();
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        DeleteSelectionOr(caret, pane::view::NextWordStart(document_, caret));
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        DeleteSelectionOr(pane::view::PreviousWordStart(document_, caret), caret);
    } else if (event->matches(QKeySequence::Delete)) {
        DeleteSelectionOr(caret, pane::view::NextCharacter(document_, caret));
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        // Backspace takes one character back, a combining mark on its own.
        pane::Position from = caret - 1;
        if (from > 0 && base::IsLowSurrogate(document_.At(from)))
            --from;
        DeleteSelectionOr(std::max<pane::Position>(from, 0), caret);
    } else if (event->matches(QKeySequence::InsertParagraphSeparator)) {
        ReplaceSelection(QStringLiteral("\n"), false);
    } else if (event->matches(QKeySequence::InsertLineSeparator)) {
        ReplaceSelection(QString(QChar(0x2028)), false);
    } else {
        return false;
    }
    return true;
}

void TRichEdit::keyPressEvent(QKeyEvent *event)
{
    if (MoveByKey(event) || EditByKey(event)) {
        event->accept();
        return;
    }
    // Typed text: a printable character, not a Ctrl or Alt combination (AltGr types).
    const QString text = event->text();
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool combination = held != Qt::NoModifier && held != (Qt::ControlModifier | Qt::AltModifier);
    if (!text.isEmpty() && !combination && (text.front().isPrint() || text.front().isSurrogate() || text.front() == u'\t')) {
        ReplaceSelection(text, true);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool TRichEdit::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // Editing keys are the pane's own, whatever shortcuts the window has; the window's
        // menu takes its own keys before this.
        auto *key = static_cast<QKeyEvent *>(event);
        const bool typed = !key->text().isEmpty() && key->text().front().isPrint()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        for (const QKeySequence::StandardKey standard :
             {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
              QKeySequence::SelectAll, QKeySequence::Delete, QKeySequence::DeleteEndOfWord,
              QKeySequence::DeleteStartOfWord, QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
              QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord, QKeySequence::MoveToStartOfDocument,
              QKeySequence::MoveToEndOfDocument, QKeySequence::SelectStartOfDocument,
              QKeySequence::SelectEndOfDocument}) {
            if (key->matches(standard)) {
                event->accept();
                return true;
            }
        }
        if (typed || key->key() == Qt::Key_Home || key->key() == Qt::Key_End) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TRichEdit::MoveCaret(pane::Position to, bool select, bool keepX)
{
    if (select)
        selection_.caret = to;
    else
        selection_ = {to, to};
    if (!keepX)
        stickyX_ = -1;
    history_.EndTyping();
    SelectionMoved();
    if (select)
        ShareSelection();
}

pane::store::FormatId TRichEdit::FormatForTyping() const
{
    // Typed text takes the format of the character before it, unless that ends a paragraph.
    const pane::Position at = selection_.Start();
    if (at > 0 && document_.At(at - 1) != u'\n')
        return document_.FormatAt(at - 1);
    if (at < document_.Length())
        return document_.FormatAt(at);
    return pane::store::FormatTable::kPaneFormat;
}

void TRichEdit::ReplaceSelection(const QString &text, bool typing)
{
    // Line ends typed or pasted become paragraph breaks, as in the pane's own text.
    const std::u16string replacement = base::WithLineFeeds(text.toStdU16String());
    const pane::Position from = selection_.Start();
    const pane::Position end = from + pane::Position(replacement.size());
    history_.Replace(from, selection_.End(), replacement, FormatForTyping(), typing, selection_, {end, end});
    selection_ = {end, end};
    stickyX_ = -1;
    ContentChanged();
}

void TRichEdit::ReplaceSelection(const pane::store::Fragment &fragment)
{
    const pane::Position from = selection_.Start();
    const pane::Position end = from + fragment.Length();
    history_.Replace(from, selection_.End(), fragment, selection_, {end, end});
    selection_ = {end, end};
    stickyX_ = -1;
    ContentChanged();
}

void TRichEdit::ReplaceRange(pane::Position from, pane::Position to, const QString &text)
{
    selection_ = {std::clamp<pane::Position>(from, 0, document_.Length()),
                  std::clamp<pane::Position>(to, 0, document_.Length())};
    history_.EndTyping();
    ReplaceSelection(text, false);
}

void TRichEdit::DeleteSelectionOr(pane::Position from, pane::Position to)
{
    if (selection_.Empty())
        selection_ = {from, to};
    if (selection_.Empty())
        return;
    ReplaceSelection(QString(), false);
}

void TRichEdit::SelectAll()
{
    selection_ = {0, document_.Length()};
    SelectionMoved(false);
    ShareSelection();
}

void TRichEdit::Undo()
{
    if (!history_.CanUndo())
        return;
    selection_ = history_.Undo();
    ContentChanged();
}

void TRichEdit::Redo()
{
    if (!history_.CanRedo())
        return;
    selection_ = history_.Redo();
    ContentChanged();
}

void TRichEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Dead keys and compose sequences arrive here, as the committed character; an input method
    // may also replace what it typed before the caret.
    if (event->replacementLength() > 0) {
        const pane::Position from =
            std::clamp<pane::Position>(selection_.caret + event->replacementStart(), 0, document_.Length());
        selection_ = {from, std::min<pane::Position>(from + event->replacementLength(), document_.Length())};
    }
    if (!event->commitString().isEmpty() || event->replacementLength() > 0)
        ReplaceSelection(event->commitString(), true);
    event->accept();
}

QVariant TRichEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    auto *self = const_cast<TRichEdit *>(this);
    // The text around the caret, not the whole list.
    constexpr pane::Position kReach = 256;
    const pane::Position from = std::max<pane::Position>(selection_.caret - kReach, 0);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return self->CaretRectangle().translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(selection_.caret - from);
    case Qt::ImAnchorPosition:
        return int(std::clamp(selection_.anchor - from, pane::Position(0), 2 * kReach));
    case Qt::ImSurroundingText:
        return QString::fromStdU16String(document_.Text(from, selection_.caret + kReach));
    case Qt::ImCurrentSelection:
        return QString::fromStdU16String(
            document_.Text(selection_.Start(), std::min(selection_.End(), selection_.Start() + kReach)));
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}
