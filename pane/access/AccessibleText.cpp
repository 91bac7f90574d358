/*
 * Finds the stretch of text that answers a screen reader's request, and converts between document
 * positions and int offsets. UnitAround clamps the position and hands it to one helper for each
 * unit. Paragraphs are looked for inside the fixed piece holding the position, and sentences
 * inside that paragraph, which bounds the text searched and copied. Ranges cut by size pass
 * through OutsideSurrogatePair.
 */
#include "pane/access/AccessibleText.h"

#include "base/Utf16.h"
#include "pane/view/TextBoundaries.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>

namespace pane::access {
namespace {

// Where the k-th piece of the limit's size starts: a fixed place, moved back a character
// where it would split a surrogate pair.
Position PieceStart(const store::Document &document, Position k)
{
    return OutsideSurrogatePair(document, std::min(k * kAccessibleTextLimit, document.Length()));
}

// The piece holding `at` (the last piece for the end).
TextRange PieceAround(const store::Document &document, Position at)
{
    // The end counts as the last character, so it falls in the last piece; an empty document gives
    // [0, 0).
    at = std::clamp<Position>(at, 0, std::max<Position>(document.Length() - 1, 0));
    const Position k = at / kAccessibleTextLimit;
    TextRange piece{PieceStart(document, k), PieceStart(document, k + 1)};
    // A boundary moved back leaves one character to the next piece: if a pair starts at 1,048,575,
    // that position divides to piece 0, which now ends there, so piece 1 is taken.
    if (at >= piece.to && piece.to < document.Length())
        piece = {piece.to, PieceStart(document, k + 2)};
    return piece;
}

TextRange ParagraphAround(const store::Document &document, Position at)
{
    const TextRange piece = PieceAround(document, at);
    // The searches go no further than the piece's edges; a negative result means no break was met,
    // and the edge stands in for it.
    const Position start = document.ParagraphStart(at, at - piece.from);
    Position end = document.ParagraphEnd(at, piece.to - at);
    // The break belongs to the paragraph it ends.
    if (end < 0)
        end = piece.to;
    else if (end < document.Length())
        ++end;
    return {start < 0 ? piece.from : start, end};
}

TextRange SentenceAround(const store::Document &document, Position at)
{
    const TextRange paragraph = ParagraphAround(document, at);
    if (at >= document.Length())
        return {at, at};
    const QString text = QString::fromStdU16String(document.Text(paragraph.from, paragraph.to));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text);
    finder.setPosition(int(at - paragraph.from));
    // At a boundary the sentence starts right here, and stepping back would give the one before.
    // In "Hi. Go." starting at 100, position 104 is such a boundary, giving [104, 107).
    const qsizetype start = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    // Set again because the search for the start may have moved the finder.
    finder.setPosition(int(at - paragraph.from));
    const qsizetype end = finder.toNextBoundary();
    return {paragraph.from + std::max<qsizetype>(start, 0), end < 0 ? paragraph.to : paragraph.from + end};
}

TextRange WordStartingBefore(const store::Document &document, Position at)
{
    // Also keeps at + 1 below from passing the document's end.
    if (at >= document.Length())
        return {at, at};
    // The word starting at or before `at`, up to the next word's start.
    return {view::PreviousWordStart(document, at + 1), view::NextWordStart(document, at)};
}

} // namespace

int ToOffset(Position position)
{
    return int(std::clamp<Position>(position, 0, INT_MAX));
}

Position FromOffset(const store::Document &document, int offset)
{
    // Tested before clamping, which in a longer document would stop at INT_MAX, short of the end.
    if (offset == INT_MAX)
        return document.Length();
    return std::clamp<Position>(offset, 0, document.Length());
}

Position OutsideSurrogatePair(const store::Document &document, Position at)
{
    const bool splits = at > 0 && at < document.Length() && base::IsHighSurrogate(document.At(at - 1))
        && base::IsLowSurrogate(document.At(at));
    return splits ? at - 1 : at;
}

QString AccessibleText(const store::Document &document, Position from, Position to)
{
    from = std::clamp<Position>(from, 0, document.Length());
    // With `from` as the lower bound, a reversed range gives empty text.
    to = std::clamp<Position>(to, from, document.Length());
    if (to - from > kAccessibleTextLimit)
        to = OutsideSurrogatePair(document, from + kAccessibleTextLimit);
    return QString::fromStdU16String(document.Text(from, to));
}

TextRange UnitAround(const store::Document &document, Position at, TextUnit unit)
{
    at = std::clamp<Position>(at, 0, document.Length());
    switch (unit) {
    case TextUnit::Character: {
        if (at >= document.Length())
            return {at, at};
        // Goes to the character's end and back, so that a position inside a character still gives
        // the whole of it.
        const Position end = view::NextCharacter(document, at);
        return {view::PreviousCharacter(document, end), end};
    }
    case TextUnit::Word:
        return WordStartingBefore(document, at);
    case TextUnit::Sentence:
        return SentenceAround(document, at);
    case TextUnit::Paragraph:
        return ParagraphAround(document, at);
    case TextUnit::Whole:
        return PieceAround(document, at);
    }
    return {at, at};
}

} // namespace pane::access
