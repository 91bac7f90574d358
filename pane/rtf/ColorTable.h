#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace pane::rtf {

// An RTF colour table as \cfN looks it up. Neighbouring entries that are alike are kept as one
// run, in blocks that grow without being copied: a table of millions of empty entries (one ';'
// each) costs nothing, and any table a few times its size in the file.
class ColorTable {
public:
    void Clear();
    // The next entry: a colour 0xRRGGBB, or none for "auto".
    void Add(std::optional<std::uint32_t> color);
    // The colour of entry `index`; none for "auto" and past the end.
    std::optional<std::uint32_t> At(std::size_t index) const;

private:
    static constexpr std::uint32_t kAuto = 0xFFFFFFFF;
    struct Run {
        std::uint32_t first;   // the index of its first entry
        std::uint32_t color;   // 0xRRGGBB or kAuto
    };
    std::deque<Run> runs_;
    std::uint32_t size_ = 0;
};

} // namespace pane::rtf
