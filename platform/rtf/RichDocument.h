#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The pane's content as the file streams see it: paragraphs of text runs, each run with the
// character formatting that the pane keeps. Text is UTF-16, as the pane holds it.
namespace rtf {

struct CharFormat {
    std::u16string family;               // empty: the pane's own font
    int halfPoints = 0;                  // 0: the pane's own size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<std::uint32_t> color;  // 0xRRGGBB; none: the pane's own colour
    bool operator==(const CharFormat &) const = default;
};

struct TextRun {
    std::u16string text;
    CharFormat format;
    bool operator==(const TextRun &) const = default;
};

struct Paragraph {
    std::vector<TextRun> runs;
    bool operator==(const Paragraph &) const = default;

    // Adds text, joining it to the last run when the formatting is the same.
    void Append(std::u16string_view text, const CharFormat &format);
};

struct RichDocument {
    std::vector<Paragraph> paragraphs;
    bool operator==(const RichDocument &) const = default;
};

// The paragraphs' text joined by '\n', without formatting.
std::u16string PlainTextOf(const RichDocument &document);

} // namespace rtf
