/*
 * Answers Qt's accessibility queries and edit requests for a text pane. Offsets that come in are
 * turned into document positions by `window_`, the pane or its document is asked, and positions
 * that go out are turned back by the same window. The unit queries share one path: UnitAt finds
 * the unit in the document, then Answer cuts it to the window and reports its text and offsets.
 * Inserting and deleting by offset are both forms of replaceText. No text or offset is kept
 * between calls, so each reply follows the pane and window as they are then.
 */
#include "pane/access/PaneAccessible.h"

#include <QFontInfo>

#include <algorithm>
#include <cmath>

namespace pane::access {
namespace {

// A value for the "name:value;" list that Qt's AT-SPI bridge splits on ';' and ':' with no
// escape: a font name from a file must not hold either.
QString AttributeValue(QString value)
{
    // Trimming comes last, since a separator replaced at either end leaves a space there:
    // "Foo;Bar:" comes out as "Foo Bar".
    return value.replace(QLatin1Char(';'), QLatin1Char(' ')).replace(QLatin1Char(':'), QLatin1Char(' ')).trimmed();
}

QString Rgb(std::uint32_t color)
{
    // Red is not masked, so the colour must hold nothing above its low 24 bits: 0xFF8000 gives
    // "rgb(255,128,0)".
    return QStringLiteral("rgb(%1,%2,%3)").arg(color >> 16).arg((color >> 8) & 0xFF).arg(color & 0xFF);
}

QString Points(store::Twips twips)
{
    // A twip is a twentieth of a point; dividing by 20.0 rather than 20 keeps the fraction, so 30
    // twips give "1.5pt".
    return QString::number(twips / 20.0) + QLatin1String("pt");
}

// The paragraph's alignment and indents, as a screen reader reads them of a word processor.
template <class Add> void AddParagraphAttributes(const store::ParagraphFormat &paragraph, const Add &add)
{
    // The alignment's numeric value is the index here, so the order must follow the enumerators,
    // and a new alignment needs an entry of its own.
    static constexpr const char *kAlignments[] = {"left", "center", "right", "justify"};
    add("text-align", QLatin1String(kAlignments[int(paragraph.alignment)]));
    add("margin-left", Points(paragraph.leftIndent));
    add("margin-right", Points(paragraph.rightIndent));
    add("text-indent", Points(paragraph.firstLineIndent));
}

} // namespace

// Holds the pane and the window by reference and owns neither, so both must outlive this object; a
// window moved elsewhere is seen at the next call.
PaneAccessible::PaneAccessible(QWidget *widget, TextPane &pane, QWidget *viewport, const OffsetWindow &window)
    : QAccessibleWidget(widget, QAccessible::EditableText), pane_(pane), viewport_(viewport), window_(window)
{
}

QAccessible::State PaneAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString PaneAccessible::text(QAccessible::Text kind) const
{
    // The value is the window's part of the text, so that it agrees with what the offsets can
    // reach.
    if (kind == QAccessible::Value)
        return AccessibleText(Pane().Document(), window_.Range().from, window_.Range().to);
    return QAccessibleWidget::text(kind);
}

void PaneAccessible::setText(QAccessible::Text kind, const QString &text)
{
    // Works on the whole document, from 0 to its length, where text() answers the same kind with
    // the window's part alone.
    if (kind == QAccessible::Value)
        Pane().Replace(0, Pane().Document().Length(), text.toStdU16String());
    else
        QAccessibleWidget::setText(kind, text);
}

void *PaneAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Each interface is a separate base at its own address within the object, so the cast must
    // come before the pointer becomes void*.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

void PaneAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // Both offsets are 0 by now, which is the answer for an index other than 0 and for an empty
    // selection.
    const store::Selection selected = Pane().Selection();
    if (selectionIndex != 0 || selected.Empty())
        return;
    *startOffset = window_.ToOffset(selected.Start());
    *endOffset = window_.ToOffset(selected.End());
}

int PaneAccessible::selectionCount() const
{
    return Pane().Selection().Empty() ? 0 : 1;
}

void PaneAccessible::addSelection(int startOffset, int endOffset)
{
    // The pane has one selection: a new one takes its place.
    setSelection(0, startOffset, endOffset);
}

void PaneAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0) {
        // Collapses the selection onto the caret, so that the caret stays where it was.
        const Position caret = Pane().Selection().caret;
        Pane().Select({caret, caret});
    }
}

void PaneAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        Pane().Select({window_.FromOffset(startOffset), window_.FromOffset(endOffset)});
}

int PaneAccessible::cursorPosition() const
{
    return window_.ToOffset(Pane().Selection().caret);
}

void PaneAccessible::setCursorPosition(int position)
{
    const Position at = window_.FromOffset(position);
    Pane().Select({at, at});
}

QString PaneAccessible::text(int startOffset, int endOffset) const
{
    return AccessibleText(Pane().Document(), window_.FromOffset(startOffset), window_.FromOffset(endOffset));
}

TextRange PaneAccessible::LineAt(Position at) const
{
    // Lines depend on the layout, so the pane is asked, while the other units are found from the
    // document alone. The range ends where the next line starts.
    const auto [start, next] = Pane().LineAround(at);
    return {start, next};
}

TextRange PaneAccessible::UnitAt(Position at, QAccessible::TextBoundaryType boundary) const
{
    const store::Document &document = Pane().Document();
    switch (boundary) {
    case QAccessible::CharBoundary:
        return UnitAround(document, at, TextUnit::Character);
    case QAccessible::WordBoundary:
        return UnitAround(document, at, TextUnit::Word);
    case QAccessible::SentenceBoundary:
        return UnitAround(document, at, TextUnit::Sentence);
    case QAccessible::ParagraphBoundary:
        return UnitAround(document, at, TextUnit::Paragraph);
    case QAccessible::LineBoundary:
        return LineAt(at);
    case QAccessible::NoBoundary:
        break;
    }
    // The range may reach far outside the window; the callers pass it through Answer, which cuts
    // it.
    return UnitAround(document, at, TextUnit::Whole);
}

QString PaneAccessible::Answer(TextRange range, int *startOffset, int *endOffset) const
{
    // Clipping comes first, so that the text and both offsets describe the same range.
    range = window_.Clip(range);
    *startOffset = window_.ToOffset(range.from);
    *endOffset = window_.ToOffset(range.to);
    return AccessibleText(Pane().Document(), range.from, range.to);
}

QString PaneAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                     int *endOffset) const
{
    // An offset equal to the count is accepted: it is the place after the last character, where
    // the caret may stand.
    if (offset < 0 || offset > characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return Answer(UnitAt(window_.FromOffset(offset), boundaryType), startOffset, endOffset);
}

QString PaneAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                         int *endOffset) const
{
    if (offset < 0 || offset > characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const Position start = window_.Range().from;
    const TextRange here = UnitAt(window_.FromOffset(offset), boundaryType);
    // The unit before is the one holding the character just before this one's start. With a window
    // from 100, a unit starting at 120 leads to the unit around 119; one starting at 100 or
    // earlier gives the empty range at 100.
    return Answer(here.from <= start ? TextRange{start, start} : UnitAt(here.from - 1, boundaryType), startOffset,
                  endOffset);
}

QString PaneAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                        int *endOffset) const
{
    if (offset < 0 || offset > characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const Position end = window_.Range().to;
    const TextRange here = UnitAt(window_.FromOffset(offset), boundaryType);
    // Ranges exclude their end, so `here.to` is already the first position of the next unit, with
    // no 1 to add. A unit that reaches the window's end gives the empty range there.
    return Answer(here.to >= end ? TextRange{end, end} : UnitAt(here.to, boundaryType), startOffset, endOffset);
}

int PaneAccessible::characterCount() const
{
    return window_.Count();
}

QRect PaneAccessible::characterRect(int offset) const
{
    // Only the lines on screen are laid out: a character elsewhere has no place (and the
    // answer comes at once, as Qt's bridge asks once per character of a range).
    const std::optional<QRectF> box = Pane().CharacterRect(window_.FromOffset(offset));
    if (!box)
        return {};
    // The box is in the viewport's coordinates and the reply in the screen's; only the corner is
    // mapped, as moving the box leaves its size alone.
    return QRect(viewport_->mapToGlobal(box->topLeft().toPoint()), box->size().toSize());
}

int PaneAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = viewport_->mapFromGlobal(point);
    if (!viewport_->rect().contains(local))
        return -1;
    // The character under the point, not the nearest place between two.
    const std::optional<Position> at = Pane().CharacterAt(local);
    const TextRange window = window_.Range();
    // A character outside the window has no offset.
    if (!at || *at < window.from || *at >= window.to)
        return -1;
    return window_.ToOffset(*at);
}

void PaneAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    Pane().ScrollToShow(window_.FromOffset(startIndex), window_.FromOffset(endIndex));
}

// Finds the stretch around the offset over which the reply holds, by narrowing it to the window,
// then to one format, then to one paragraph, and only then writes the list.
QString PaneAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    TextPane &pane = Pane();
    const store::Document &document = pane.Document();
    // As IAccessible2 has it: -2 is the caret, -1 the end; the end reads the last character.
    if (offset == -2)
        offset = cursorPosition();
    const TextRange window = window_.Range();
    Position at = offset == -1 ? window.to : window_.FromOffset(offset);
    // In an empty window this puts `at` before the start (0 to 0 gives -1), so the check below
    // answers before any format is read.
    at = std::min(at, window.to - 1);
    if (offset < -2 || at < window.from) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // The run of this format around `at`, within the piece a reply may hold.
    const store::FormatId format = document.FormatAt(at);
    TextRange run = window_.Clip(UnitAround(document, at, TextUnit::Whole));
    // Spans of another format narrow the run from both sides: one that ends by `at` moves the
    // start, and the first one after it sets the end and stops the walk. With format A on 0-10, B
    // on 10-14, A on 14-30 and B from 30, `at` 20 gives 14 to 30.
    document.ForEachSpan(run.from, run.to, [&](Position start, const store::TextSpan &span) {
        if (span.format == format)
            return true;
        if (start + span.length <= at) {
            run.from = start + span.length;
            return true;
        }
        run.to = start;
        return false;
    });
    // Nor past its paragraph, whose format it tells too; searched only within the run.
    if (const Position start = document.ParagraphStart(at, at - run.from); start >= 0)
        run.from = std::max(run.from, start);
    // The end found is the place of the paragraph break, and the 1 takes the break into the run:
    // an end at 40 cuts a run to 60 down to 41. A negative result means none was found within
    // reach, and the run stays as it is.
    if (const Position end = document.ParagraphEnd(at, run.to - at); end >= 0)
        run.to = std::min(run.to, end + 1);
    *startOffset = window_.ToOffset(run.from);
    *endOffset = window_.ToOffset(run.to);

    // IAccessible2 names, which Qt's bridge turns into AT-SPI's.
    const QFont &font = pane.FontOf(format).Font();
    QString list;
    // An empty value is left out together with its name; others are appended as in
    // "font-style:italic;".
    const auto add = [&list](const char *name, const QString &value) {
        if (!value.isEmpty())
            list += QLatin1String(name) + QLatin1Char(':') + value + QLatin1Char(';');
    };
    add("font-family", AttributeValue(font.family()));
    // In points even for a font sized in pixels, as the pane's own may be.
    if (const qreal points = QFontInfo(font).pointSizeF(); points > 0)
        add("font-size", QString::number(points) + QLatin1String("pt"));
    add("font-weight", QLatin1String(font.bold() ? "bold" : "normal"));
    add("font-style", QLatin1String(font.italic() ? "italic" : "normal"));
    if (font.underline())
        add("text-underline-type", QStringLiteral("single"));
    const store::CharFormat &characters = document.Formats().Get(format);
    if (characters.color)
        add("color", Rgb(*characters.color));
    if (characters.highlight != store::CharFormat::kNoHighlight)
        add("background-color", Rgb(characters.highlight));
    if (characters.strike)
        add("text-line-through-type", QStringLiteral("single"));
    if (characters.script != store::CharFormat::Script::Normal || characters.raise != 0) {
        // An explicit script decides over the raise: a subscript with a positive raise is still
        // "sub". The sign of the raise counts only for normal script.
        const bool raised = characters.script == store::CharFormat::Script::Super
            || (characters.script == store::CharFormat::Script::Normal && characters.raise > 0);
        add("text-position", QLatin1String(raised ? "super" : "sub"));
    }
    // One paragraph's format is enough, because the run was cut to the paragraph holding `at`.
    AddParagraphAttributes(document.ParagraphFormatAt(at), add);
    return list;
}

void PaneAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void PaneAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void PaneAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    const Position from = window_.FromOffset(startOffset);
    const Position to = window_.FromOffset(endOffset);
    // Compares positions, not offsets, so an empty text between offsets that map to one position
    // never reaches the pane as an edit.
    if (from == to && text.isEmpty())
        return;
    Pane().Replace(from, to, text.toStdU16String());
}

} // namespace pane::access
