#pragma once

#include "pane/store/Document.h"

#include <string_view>

namespace pane::view {

// Word and character boundaries for the keys and the mouse, found by Qt's Unicode boundary
// rules in a window of text around the position, so that a list of any length answers at
// once (a "word" longer than the window ends at its edge).
Position NextCharacter(const store::Document &document, Position at);
Position PreviousCharacter(const store::Document &document, Position at);
// The start of the next word, or the end; the start of this or the previous word, or 0.
Position NextWordStart(const store::Document &document, Position at);
Position PreviousWordStart(const store::Document &document, Position at);
// How many characters (as the user sees them: a letter and its marks, a surrogate pair) a
// text holds.
std::size_t CharacterCount(std::u16string_view text);
// The word at `at` (for a double click): its start and end.
std::pair<Position, Position> WordAround(const store::Document &document, Position at);

} // namespace pane::view
