#pragma once

#include <cstdint>
#include <vector>

namespace pane::store {

// Lengths in twips (1/1440 inch), as rich text gives them.
using Twips = std::int32_t;

// A rich edit's tab is half an inch unless the document says otherwise.
constexpr Twips kDefaultTabWidth = 720;

struct TabStop {
    enum class Kind : std::uint8_t { Left, Center, Right, Decimal };
    Twips position = 0;
    Kind kind = Kind::Left;
    bool operator==(const TabStop &) const = default;
};

// How a paragraph is laid out. The default is a plain paragraph: flush left, no indents, no
// spacing, single lines, tabs every default tab width.
struct ParagraphFormat {
    enum class Alignment : std::uint8_t { Left, Center, Right, Justified };
    Alignment alignment = Alignment::Left;
    Twips leftIndent = 0;
    Twips rightIndent = 0;
    Twips firstLineIndent = 0;   // from the left indent; negative hangs the first line
    Twips spaceBefore = 0;
    Twips spaceAfter = 0;
    // Between lines: 0 is single; positive is at least that much, negative exactly its
    // magnitude; with `lineMultiple`, 240 is one line (so 480 is double).
    Twips lineSpacing = 0;
    bool lineMultiple = false;
    std::vector<TabStop> tabs;   // by position
    Twips defaultTab = kDefaultTabWidth;
    // A bulleted paragraph's bullet, 0 for none: it hangs at the first line's indent, outside
    // the text, which starts at the left indent.
    char16_t bullet = 0;
    bool operator==(const ParagraphFormat &) const = default;
};

// A paragraph's format as a paragraph break carries it: shared by every break that has it
// rather than copied, compared by what it holds; none stands for the default. One pointer, so
// that every character format, which holds one, stays small: a file may make millions.
class ParagraphRef {
public:
    ParagraphRef() = default;
    explicit ParagraphRef(ParagraphFormat format);
    ParagraphRef(const ParagraphRef &other) noexcept;
    ParagraphRef &operator=(const ParagraphRef &other) noexcept;
    ~ParagraphRef();

    const ParagraphFormat &Get() const;
    bool Empty() const { return !shared_; }
    std::size_t Hash() const;
    bool operator==(const ParagraphRef &other) const { return shared_ == other.shared_ || Get() == other.Get(); }

private:
    struct Shared;
    void Release() noexcept;

    Shared *shared_ = nullptr;
};

} // namespace pane::store
