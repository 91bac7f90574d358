#pragma once

#include "pane/store/FontFamily.h"
#include "pane/store/ParagraphFormat.h"

#include <cstdint>
#include <optional>

namespace pane::store {

// The character formatting that the pane keeps and its file keeps: what a run of text is
// drawn with. Unset members stand for the pane's own font, size and colour.
struct CharFormat {
    FontFamily family;                   // empty: the pane's own font
    std::int16_t halfPoints = 0;         // 0: the pane's own size (RTF's \fs takes at most 32767)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Word's hidden text: kept so that a save hides it again, but shown, as the pane has no view
    // that reveals it and an edit must never take away what the user cannot see.
    bool hidden = false;
    // A footnote's reference mark (its number, as word processors number them in turn), and the
    // note's text, which stands right after its mark.
    enum class Note : std::uint8_t { None, Mark, Text };
    Note note = Note::None;
    std::optional<std::uint32_t> color;  // 0xRRGGBB; none: the pane's own colour
    bool strike = false;
    // Superscript and subscript are drawn smaller, raised or lowered; `raise` moves text by
    // that many half-points (negative lowers) at its own size.
    enum class Script : std::uint8_t { Normal, Super, Sub };
    Script script = Script::Normal;
    std::int16_t raise = 0;
    static constexpr std::uint32_t kNoHighlight = 0xFFFFFFFFu;
    std::uint32_t highlight = kNoHighlight;   // 0xRRGGBB behind the text
    // Only on a paragraph break: the format of the paragraph it ends.
    ParagraphRef paragraph{};

    // The same without what only a paragraph break carries.
    CharFormat Characters() const
    {
        CharFormat characters = *this;
        characters.paragraph = {};
        return characters;
    }
    bool operator==(const CharFormat &) const = default;
};

} // namespace pane::store
