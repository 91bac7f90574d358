#pragma once

#include "pane/store/IdIndex.h"

#include <deque>
#include <string>

namespace pane::rtf {

// The fonts of an RTF document as \fN looks them up; a later entry for a number replaces the
// earlier one. Entries sit in blocks that grow without copies and are found through a compact
// index, and one that says nothing (no name, the document's code page) about a number not yet
// seen is not kept: a table of millions of entries costs a few times its size in the file.
class FontTable {
public:
    struct Font {
        std::u16string family;   // empty: the pane's own font
        int codePage = 0;        // 0: the document's code page
    };

    void Set(int number, Font font);
    // The font of that number; one without an entry says nothing.
    const Font &Find(int number) const;

private:
    struct Entry {
        Font font;
        int number;
    };
    std::optional<std::uint32_t> IdOf(int number) const;

    std::deque<Entry> entries_;
    store::IdIndex index_;
};

} // namespace pane::rtf
