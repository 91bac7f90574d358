#pragma once

#include <array>
#include <cstdint>

namespace pane::layout {

// What a character means to the line breaker.
enum class BreakClass : std::uint8_t {
    Normal,
    ParagraphEnd,   // '\n'
    LineEnd,        // U+2028: ends the line, not the paragraph
    Space,          // a line may break after it, and it may hang past the edge
    Tab,
    BreakAfter,     // a hyphen, a dash, a soft hyphen
    Ideograph,      // a line may break before and after it
};

BreakClass BreakClassOf(char16_t character);

// The classes of the Windows-1252 bytes, for the loop over a chunk kept one byte a character.
const std::array<BreakClass, 256> &Windows1252BreakClasses();

// Characters that are drawn differently in context (joined, reordered, stacked): a paragraph
// holding one is laid out by Qt's shaper rather than by the sum of its characters' advances.
bool NeedsShaping(char16_t character);

} // namespace pane::layout
