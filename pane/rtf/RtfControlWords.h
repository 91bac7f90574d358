#pragma once

#include <string_view>

namespace pane::rtf {

// What the reader does with a control word.
enum class WordKind : unsigned char {
    Unknown,
    FontTable, ColorTable, SkippedDestination, TextDestination,
    ParagraphBreak, Character,
    Plain, Font, FontSize, Bold, Italic, Underline, UnderlineNone, Color, Hidden,
    UnicodeSkip, Unicode, Binary,
    DefaultFont, AnsiCodePage, CharacterSet, Charset, FontCodePage,
    Red, Green, Blue,
};

struct ControlWord {
    WordKind kind = WordKind::Unknown;
    int value = 0;   // the character of a Character word, the code page of a CharacterSet word
};

ControlWord LookUpControlWord(std::string_view word);

bool IsDestination(WordKind kind);

} // namespace pane::rtf
