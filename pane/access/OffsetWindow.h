#pragma once

#include "pane/access/AccessibleText.h"
#include "pane/store/Document.h"

namespace pane::access {

// The stretch of the document that a screen reader's offsets address. AT-SPI's offsets and
// counts are 32-bit, and the longest list has 2,178,719,347 characters.
//
// A document that an int counts is addressed whole: the window is all of it, and an offset is
// a position. A longer one is addressed through a window of kSpan characters around the
// caret: the character count is the window's length, and offsets count from its start, so that
// the caret, the text at any offset and every range given agree wherever the caret is. When the
// caret comes within kMargin of an edge that is not an end of the document, the window moves
// to centre on it; its owner tells that as the window's whole text replaced and the caret moved,
// which a screen reader takes as any text replaced: Orca forgets what it knew of the text and
// reads the line at the new caret. A window move is rare: one every 2^29 characters the caret
// travels, and each end of the list is reached in one.
//
// Edits carry the window's edges as they carry the text beside them: typing inside it (at its
// ends too) lengthens it, so that the count and the caret move with each key; an edit outside
// it changes nothing a screen reader can address.
class OffsetWindow {
public:
    // Large enough that reading around the caret never meets an edge; small enough that typing
    // lengthens it by a billion characters before an int no longer counts it (it then moves).
    static constexpr Position kSpan = Position(1) << 30;
    // Room left on either side of the caret: more than any unit a reader reads by holds.
    static constexpr Position kMargin = kAccessibleTextLimit;

    explicit OffsetWindow(const store::Document &document) : document_(document) {}

    // [start, end) of the document.
    TextRange Range() const;
    int Count() const;
    // A position as an offset, clamped to the window.
    int ToOffset(Position position) const;
    // An offset as a position, clamped to the window; INT_MAX is its end.
    Position FromOffset(int offset) const;
    // The part of `range` within the window.
    TextRange Clip(TextRange range) const;

    // `removed` characters at `at` replaced by `inserted` others.
    void Replaced(Position at, Position removed, Position inserted);
    // The content replaced: the window is placed anew by the next Follow.
    void Forget() { start_ = end_ = 0; }
    // Places the window for the caret; whether it moved, every offset changing its meaning.
    bool Follow(Position caret);

private:
    bool HasRoomAround(Position caret) const;

    const store::Document &document_;
    Position start_ = 0;
    Position end_ = 0;
};

} // namespace pane::access
