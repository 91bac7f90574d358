// The pane's keyboard: moving and selecting, editing, the clipboard, undo, input methods.
#include "pane/widget/RichEdit.h"

#include "base/Utf16.h"
#include "pane/view/TextBoundaries.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

// Turns key presses and input method events into caret moves and edits of pane_. Movement keys
// come in pairs, one that moves the caret and one that extends the selection. A key press is
// offered to the movement keys, then the editing keys, then the context menu key, and then taken
// as typed text; what is left goes to the scroll area. Before that, event() can claim a key from
// the window's shortcuts. Typed and committed text both reach the pane through ReplaceSelection.
// The answers to an input method count from one shared start near the caret, not from the start of
// the document.
struct KeyMove {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
};

// Tells whether the key is either of a pair, and through select which one. When neither matches,
// select keeps its value, so a chain of calls can share one variable.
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

// The characters a key types: printable ones, and the format characters (category Cf) that
// writing needs: the zero-width non-joiner of Persian, Urdu and Indic words, the joiner of
// emoji sequences, the direction marks and embeddings. Never a control character.
bool IsTypedCharacter(QChar character)
{
    // A character beyond U+FFFF comes as two QChars and callers test just the first. That half is
    // neither printable nor a format character, so without the surrogate test an emoji such as
    // U+1F600, which starts with 0xD83D, could not be typed.
    return character.isPrint() || character.category() == QChar::Other_Format || character.isSurrogate();
}

} // namespace

// Returns true when the key was a movement or selection key and has been dealt with, false to let
// the caller try it as something else. Word, line and document moves start from the caret even
// when text is selected.
bool TRichEdit::MoveByKey(QKeyEvent *event)
{
    const pane::store::Document &document = Document();
    const pane::Position caret = Selection().caret;
    const pane::store::Selection selected = Selection();
    bool select = false;
    if (Matches(event, {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar}, select)) {
        // A plain Right with text selected goes to the end of the selection instead of one
        // character on: with 3 to 7 selected the caret lands at 7, wherever it was. Left does the
        // same with the start, 3. With Shift the move counts from the caret.
        pane_.MoveCaret(!select && !selected.Empty() ? selected.End() : pane::view::NextCharacter(document, caret), select);
    } else if (Matches(event, {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar}, select)) {
        pane_.MoveCaret(!select && !selected.Empty() ? selected.Start() : pane::view::PreviousCharacter(document, caret),
                        select);
    } else if (Matches(event, {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord}, select)) {
        pane_.MoveCaret(pane::view::NextWordStart(document, caret), select);
    } else if (Matches(event, {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord}, select)) {
        pane_.MoveCaret(pane::view::PreviousWordStart(document, caret), select);
    } else if (Matches(event, {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine}, select)) {
        pane_.MoveCaret(pane_.LineStartOf(caret), select);
    } else if (Matches(event, {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine}, select)) {
        pane_.MoveCaret(pane_.LineEndOf(caret), select);
    } else if (Matches(event, {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument}, select)) {
        pane_.MoveCaret(0, select);
    } else if (Matches(event, {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument}, select)) {
        pane_.MoveCaret(document.Length(), select);
    } else if (Matches(event, {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine}, select)) {
        pane_.MoveCaretByLines(1, select);
    } else if (Matches(event, {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine}, select)) {
        pane_.MoveCaretByLines(-1, select);
    } else if (Matches(event, {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage}, select)) {
        pane_.MoveCaretByPages(1, select);
    } else if (Matches(event, {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage}, select)) {
        pane_.MoveCaretByPages(-1, select);
    } else if (event->matches(QKeySequence::SelectAll)) {
        // SelectAll shares the selection itself, so this branch need not reach the sharing below.
        SelectAll();
        return true;
    } else {
        return false;
    }
    // Only a key that selects updates X11's primary selection; a plain move leaves there what was
    // last shared.
    if (select)
        ShareSelection();
    return true;
}

// Returns true when the key was an editing key, even if there was nothing to change, so that it is
// not then tried as typed text.
bool TRichEdit::EditByKey(QKeyEvent *event)
{
    const pane::store::Document &document = Document();
    const pane::Position caret = Selection().caret;
    // The keypad flag is masked out so that keypad keys count too. Ctrl must be the only other
    // modifier: Ctrl+Shift+Y is not taken as Redo by this test.
    const bool ctrlOnly = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (event->matches(QKeySequence::Undo)) {
        pane_.Undo();
    } else if (event->matches(QKeySequence::Redo) || (ctrlOnly && event->key() == Qt::Key_Y)) {
        pane_.Redo();
    } else if (event->matches(QKeySequence::Cut)) {
        Cut();
    } else if (event->matches(QKeySequence::Copy)) {
        Copy();
    } else if (event->matches(QKeySequence::Paste)) {
        Paste();
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        pane_.DeleteSelectionOr(caret, pane::view::NextWordStart(document, caret));
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        pane_.DeleteSelectionOr(pane::view::PreviousWordStart(document, caret), caret);
    } else if (event->matches(QKeySequence::Delete)) {
        pane_.DeleteSelectionOr(caret, pane::view::NextCharacter(document, caret));
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        // Backspace takes a bulleted paragraph's bullet away at its start, else one character
        // back, a combining mark on its own.
        if (pane_.RemoveBulletAtCaret())
            return true;
        // Steps back one UTF-16 unit, or two over a surrogate pair, so that half a character is
        // never left behind. With the caret at 5 after an emoji held at 3 and 4, from goes from 4
        // to 3 and the range is 3 to 5. At the start of the document from is -1: the test keeps At
        // from being asked for it, and the clamp below makes the range empty.
        pane::Position from = caret - 1;
        if (from > 0 && base::IsLowSurrogate(document.At(from)))
            --from;
        pane_.DeleteSelectionOr(std::max<pane::Position>(from, 0), caret);
    } else if (event->matches(QKeySequence::InsertParagraphSeparator)) {
        // Breaks pass false for typing, unlike characters and tabs.
        ReplaceSelection(QStringLiteral("\n"), false);
    } else if (event->matches(QKeySequence::InsertLineSeparator)) {
        ReplaceSelection(QString(QChar(0x2028)), false);
    } else if (ctrlOnly && event->key() == Qt::Key_Tab) {
        // Tab moves the focus on, so Ctrl+Tab types one, as in a rich edit.
        ReplaceSelection(QStringLiteral("\t"), true);
    } else if (event->key() == Qt::Key_Insert && !(event->modifiers() & ~Qt::KeypadModifier)) {
        // Only a bare Insert switches overwriting; with Shift or Ctrl it is left to the clipboard
        // keys matched above.
        pane_.SetOverwriting(!pane_.Overwriting());
    } else {
        return false;
    }
    return true;
}

void TRichEdit::keyPressEvent(QKeyEvent *event)
{
    // This must come before the test for typed text, since Enter, Backspace and others carry
    // control characters as their text.
    if (MoveByKey(event) || EditByKey(event)) {
        event->accept();
        return;
    }
    // Shift+F10 opens the context menu, as the Menu key does.
    if (event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        ShowContextMenu(KeyboardMenuPoint());
        event->accept();
        return;
    }
    // Typed text, not a Ctrl or Alt combination (AltGr types).
    const QString text = event->text();
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // AltGr may be reported as Ctrl and Alt together, so exactly that pair still types. Ctrl
    // alone, Alt alone, or anything with Meta makes a combination.
    const bool combination = held != Qt::NoModifier && held != (Qt::ControlModifier | Qt::AltModifier);
    // A tab is let through by name because it is a control character, which IsTypedCharacter
    // refuses.
    if (!text.isEmpty() && !combination && (IsTypedCharacter(text.front()) || text.front() == u'\t')) {
        ReplaceSelection(text, true);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool TRichEdit::event(QEvent *event)
{
    // Qt sends this event before it looks for a matching shortcut. Accepting it makes the key
    // arrive at keyPressEvent as an ordinary press; nothing is edited here.
    if (event->type() == QEvent::ShortcutOverride) {
        // Editing keys are the pane's own, whatever shortcuts the window has; the window's
        // menu takes its own keys before this.
        auto *key = static_cast<QKeyEvent *>(event);
        const bool typed = !key->text().isEmpty() && IsTypedCharacter(key->text().front())
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // An editing key missing from this list still works in EditByKey or MoveByKey, but only
        // while no shortcut of the window takes it first.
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
        // Home and End are claimed with whatever modifiers they have.
        if (typed || key->key() == Qt::Key_Home || key->key() == Qt::Key_End) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TRichEdit::ReplaceSelection(const QString &text, bool typing)
{
    pane_.ReplaceSelection(text.toStdU16String(), typing);
}

void TRichEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Dead keys and compose sequences arrive here, as the committed character; an input method
    // may also replace what it typed before the caret.
    if (event->replacementLength() > 0) {
        // The start is relative to the caret and usually negative: with the caret at 10, a start
        // of -3 and a length of 3 select 7 to 10, which the commit then replaces.
        const pane::Position from = Selection().caret + event->replacementStart();
        pane_.Select({from, from + event->replacementLength()}, false);
    }
    // An empty commit with a replacement deletes the replaced text. With neither, nothing may be
    // called, or the empty string would replace the user's selection.
    if (!event->commitString().isEmpty() || event->replacementLength() > 0)
        ReplaceSelection(event->commitString(), true);
    event->accept();
}

QVariant TRichEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    auto *self = const_cast<TRichEdit *>(this);
    const pane::store::Document &document = Document();
    const pane::store::Selection selection = Selection();
    // The text around the caret, not the whole list.
    constexpr pane::Position kReach = 256;
    // Cursor, anchor and surrounding text must all count from this same place. With the caret at
    // 1000 it is 744 and the cursor is reported at 256; with the caret at 100 it is 0 and the
    // cursor is at 100.
    const pane::Position from = std::max<pane::Position>(selection.caret - kReach, 0);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        // The caret's rectangle is in the viewport's coordinates, while Qt expects the widget's
        // own, so the viewport's offset is added.
        return self->CaretRectangle().translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(selection.caret - from);
    case Qt::ImAnchorPosition:
        // An anchor far from the caret is held to the span: with the caret at 1000, an anchor at
        // 2000 would be 1256 and is reported as 512, and one at 0 is reported as 0.
        return int(std::clamp(selection.anchor - from, pane::Position(0), 2 * kReach));
    case Qt::ImSurroundingText:
        return QString::fromStdU16String(document.Text(from, selection.caret + kReach));
    case Qt::ImCurrentSelection:
        // A long selection is cut to its first 256 units, so that selecting everything does not
        // copy the whole document at each query.
        return QString::fromStdU16String(
            document.Text(selection.Start(), std::min(selection.End(), selection.Start() + kReach)));
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}
