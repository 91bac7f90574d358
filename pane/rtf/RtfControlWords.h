#pragma once

#include <string_view>

namespace pane::rtf {

// What the reader does with a control word. The reader takes the character words (Plain to
// Hidden, Strike to Highlight) and the paragraph words (ParagraphDefault to TabPosition) as
// ranges.
enum class WordKind : unsigned char {
    Unknown,
    FontTable, ColorTable, DefaultCharacters, SkippedDestination, TextDestination, ListText, Footnote, LegacyList, LegacyListLabel,
    ParagraphBreak, SectionBreak, Character, FootnoteMark,
    Plain, Font, FontSize, Bold, Italic, Underline, UnderlineNone, Color, Hidden,
    UnicodeSkip, Unicode, Binary,
    DefaultFont, AnsiCodePage, CharacterSet, Charset, FontCodePage,
    Red, Green, Blue,
    Strike, Superscript, Subscript, NoSuperSub, Up, Down, Highlight,
    ParagraphDefault, Alignment, LeftIndent, RightIndent, FirstLineIndent, SpaceBefore, SpaceAfter,
    LineSpacing, LineMultiple, TabKind, TabPosition, DefaultTab,
    InTable, RowDefaults, CellEdge, Cell, Row, LegacyBullet,
};

struct ControlWord {
    WordKind kind = WordKind::Unknown;
    // The character of a Character word, the code page of a CharacterSet word, the alignment
    // of an Alignment word, the kind of a TabKind word.
    int value = 0;
};

ControlWord LookUpControlWord(std::string_view word);

bool IsDestination(WordKind kind);

} // namespace pane::rtf
