#pragma once

#include "pane/store/Document.h"

#include <QString>

namespace pane::access {

// What a screen reader is told of the pane's text, in the int offsets that Qt's accessibility
// interfaces and AT-SPI speak.
//
// Offsets: a document can hold more characters than an int counts (the longest list has
// 2,178,719,347). ToOffset and FromOffset are the mapping of a text that an int counts:
// positions from INT_MAX on read as INT_MAX, and the offset INT_MAX means the end, so that a
// client which asks up to the character count it was given reaches the real end. A longer
// document is addressed through a window of it around the caret (OffsetWindow.h), offsets
// counting from the window's start.
//
// Size: no answer holds more than kAccessibleTextLimit (1,048,576) characters. A screen
// reader asks for a line, a word or a sentence at a time; a request for everything
// (GetText(0, -1)) on a list of hundreds of millions of characters would take seconds to copy
// and send, and past 128 MiB D-Bus refuses the message. The limit is at most 3 MiB of UTF-8
// on the bus, is copied in milliseconds, and still holds the whole list up to a limit of
// 1,000,000 (538,468 characters). A longer text is answered by its first kAccessibleTextLimit
// characters, and sentences, paragraphs and the whole text are split into pieces of that
// size at fixed places, so that a client that reads on from the end of each piece reads
// everything.
constexpr Position kAccessibleTextLimit = Position(1) << 20;

int ToOffset(Position position);
// An offset as a position of the document: clamped to [0, Length()], INT_MAX to the end.
Position FromOffset(const store::Document &document, int offset);

// `at`, or the place before it when `at` falls between the halves of a surrogate pair: where
// an answer or a window may start or end.
Position OutsideSurrogatePair(const store::Document &document, Position at);

// The text of [from, to), cut to the limit without splitting a surrogate pair.
QString AccessibleText(const store::Document &document, Position from, Position to);

struct TextRange {
    Position from = 0;
    Position to = 0;
    bool operator==(const TextRange &) const = default;
};

// The units a screen reader reads by (lines depend on the pane's width: the pane finds them).
enum class TextUnit { Character, Word, Sentence, Paragraph, Whole };

// The unit holding `at`. Units cover the text with no gap: a word runs to the start of the
// next one, a sentence or a paragraph includes the spaces or the break that end it. At the
// end of the document a character or a word is empty, a paragraph is the last one.
TextRange UnitAround(const store::Document &document, Position at, TextUnit unit);

} // namespace pane::access
