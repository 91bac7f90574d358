/*
 * Sorts UTF-16 units for line layout, by where a line may break around them and by whether their
 * paragraph needs a shaper. The byte table is filled from BreakClassOf, so text kept as bytes and
 * text kept as UTF-16 break alike.
 */
#include "pane/layout/BreakClasses.h"

#include "base/Windows1252.h"

namespace pane::layout {

BreakClass BreakClassOf(char16_t c)
{
    switch (c) {
    case u'\n': return BreakClass::ParagraphEnd;
    case 0x2028: return BreakClass::LineEnd;
    case u' ': case 0x3000: case 0x200B: return BreakClass::Space;
    case u'\t': return BreakClass::Tab;
    case u'-': case 0x00AD: case 0x2010: case 0x2012: case 0x2013: case 0x2014: return BreakClass::BreakAfter;
    default: break;
    }
    // U+2007, the figure space, is left out because it does not allow a break; it falls through to
    // Normal.
    if (c >= 0x2000 && c <= 0x200A && c != 0x2007)
        return BreakClass::Space;
    if ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0xFF00 && c <= 0xFF60))
        return BreakClass::Ideograph;
    return BreakClass::Normal;
}

const std::array<BreakClass, 256> &Windows1252BreakClasses()
{
    // Built once, on the first call, and shared by later ones.
    static const std::array<BreakClass, 256> classes = [] {
        std::array<BreakClass, 256> table{};
        for (int byte = 0; byte < 256; ++byte)
            table[byte] = BreakClassOf(base::DecodeWindows1252(static_cast<unsigned char>(byte)));
        return table;
    }();
    return classes;
}

bool NeedsShaping(char16_t c)
{
    if (c < 0x0300)
        return false;
    // Greek, Cyrillic, Armenian; general punctuation and symbols; Latin Extended Additional;
    // CJK, kana and Hangul syllables; fullwidth forms: one glyph a character, left to right.
    const bool simple = (c >= 0x0370 && c <= 0x0482) || (c >= 0x048A && c <= 0x058F) || (c >= 0x1E00 && c <= 0x1FFF)
        || (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E) || (c >= 0x2070 && c <= 0x20CF)
        || (c >= 0x2100 && c <= 0x2BFF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || c == 0x2028;
    // Whatever no range lists needs shaping, such as combining marks, Arabic and both halves of a
    // surrogate pair.
    return !simple;
}

} // namespace pane::layout
