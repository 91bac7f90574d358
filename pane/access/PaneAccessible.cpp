#include "pane/access/PaneAccessible.h"


#include <algorithm>
#include <cmath>

namespace pane::access {
namespace {

// A value for the "name:value;" list that Qt's AT-SPI bridge splits on ';' and ':' with no
// escape: a font name from a file must not hold either.
QString AttributeValue(QString value)
{
    return value.replace(QLatin1Char(';'), QLatin1Char(' ')).replace(QLatin1Char(':'), QLatin1Char(' ')).trimmed();
}

} // namespace

PaneAccessible::PaneAccessible(QWidget *widget, TextPane &pane, QWidget *viewport)
    : QAccessibleWidget(widget, QAccessible::EditableText), pane_(pane), viewport_(viewport)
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
    if (kind == QAccessible::Value)
        return AccessibleText(Pane().Document(), 0, Pane().Document().Length());
    return QAccessibleWidget::text(kind);
}

void PaneAccessible::setText(QAccessible::Text kind, const QString &text)
{
    if (kind == QAccessible::Value)
        Pane().Replace(0, Pane().Document().Length(), text.toStdU16String());
    else
        QAccessibleWidget::setText(kind, text);
}

void *PaneAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

void PaneAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const store::Selection selected = Pane().Selection();
    if (selectionIndex != 0 || selected.Empty())
        return;
    *startOffset = ToOffset(selected.Start());
    *endOffset = ToOffset(selected.End());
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
        const Position caret = Pane().Selection().caret;
        Pane().Select({caret, caret});
    }
}

void PaneAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        Pane().Select({FromOffset(Pane().Document(), startOffset), FromOffset(Pane().Document(), endOffset)});
}

int PaneAccessible::cursorPosition() const
{
    return ToOffset(Pane().Selection().caret);
}

void PaneAccessible::setCursorPosition(int position)
{
    const Position at = FromOffset(Pane().Document(), position);
    Pane().Select({at, at});
}

QString PaneAccessible::text(int startOffset, int endOffset) const
{
    const store::Document &document = Pane().Document();
    return AccessibleText(document, FromOffset(document, startOffset), FromOffset(document, endOffset));
}

TextRange PaneAccessible::LineAt(Position at) const
{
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
    return UnitAround(document, at, TextUnit::Whole);
}

QString PaneAccessible::Answer(TextRange range, int *startOffset, int *endOffset) const
{
    *startOffset = ToOffset(range.from);
    *endOffset = ToOffset(range.to);
    return AccessibleText(Pane().Document(), range.from, range.to);
}

QString PaneAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                     int *endOffset) const
{
    if (offset < 0 || offset > characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return Answer(UnitAt(FromOffset(Pane().Document(), offset), boundaryType), startOffset, endOffset);
}

QString PaneAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                         int *endOffset) const
{
    if (offset < 0 || offset > characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const TextRange here = UnitAt(FromOffset(Pane().Document(), offset), boundaryType);
    return Answer(here.from == 0 ? TextRange{} : UnitAt(here.from - 1, boundaryType), startOffset, endOffset);
}

QString PaneAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                        int *endOffset) const
{
    if (offset < 0 || offset > characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const Position length = Pane().Document().Length();
    const TextRange here = UnitAt(FromOffset(Pane().Document(), offset), boundaryType);
    return Answer(here.to >= length ? TextRange{length, length} : UnitAt(here.to, boundaryType), startOffset,
                  endOffset);
}

int PaneAccessible::characterCount() const
{
    return ToOffset(Pane().Document().Length());
}

QRect PaneAccessible::characterRect(int offset) const
{
    // Only the lines on screen are laid out: a character elsewhere has no place (and the
    // answer comes at once, as Qt's bridge asks once per character of a range).
    const std::optional<QRectF> box = Pane().CharacterRect(FromOffset(Pane().Document(), offset));
    if (!box)
        return {};
    return QRect(viewport_->mapToGlobal(box->topLeft().toPoint()), box->size().toSize());
}

int PaneAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = viewport_->mapFromGlobal(point);
    if (!viewport_->rect().contains(local))
        return -1;
    // The character under the point, not the nearest place between two.
    const std::optional<Position> at = Pane().CharacterAt(local);
    return at ? ToOffset(*at) : -1;
}

void PaneAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    const store::Document &document = Pane().Document();
    Pane().ScrollToShow(FromOffset(document, startIndex), FromOffset(document, endIndex));
}

QString PaneAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    TextPane &pane = Pane();
    const store::Document &document = pane.Document();
    // As IAccessible2 has it: -2 is the caret, -1 the end; the end reads the last character.
    if (offset == -2)
        offset = cursorPosition();
    Position at = offset == -1 ? document.Length() : FromOffset(document, offset);
    at = std::min(at, document.Length() - 1);
    if (offset < -2 || at < 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // The run of this format around `at`, within the piece a reply may hold.
    const store::FormatId format = document.FormatAt(at);
    TextRange run = UnitAround(document, at, TextUnit::Whole);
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
    *startOffset = ToOffset(run.from);
    *endOffset = ToOffset(run.to);

    // IAccessible2 names, which Qt's bridge turns into AT-SPI's.
    const QFont &font = pane.FontOf(format).Font();
    QString list;
    const auto add = [&list](const char *name, const QString &value) {
        if (!value.isEmpty())
            list += QLatin1String(name) + QLatin1Char(':') + value + QLatin1Char(';');
    };
    add("font-family", AttributeValue(font.family()));
    if (font.pointSizeF() > 0)
        add("font-size", QString::number(font.pointSizeF()) + QLatin1String("pt"));
    add("font-weight", QLatin1String(font.bold() ? "bold" : "normal"));
    add("font-style", QLatin1String(font.italic() ? "italic" : "normal"));
    if (font.underline())
        add("text-underline-type", QStringLiteral("single"));
    if (const std::optional<std::uint32_t> color = document.Formats().Get(format).color)
        add("color", QStringLiteral("rgb(%1,%2,%3)").arg(*color >> 16).arg((*color >> 8) & 0xFF).arg(*color & 0xFF));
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
    const store::Document &document = Pane().Document();
    const Position from = FromOffset(document, startOffset);
    const Position to = FromOffset(document, endOffset);
    if (from == to && text.isEmpty())
        return;
    Pane().Replace(from, to, text.toStdU16String());
}

} // namespace pane::access
