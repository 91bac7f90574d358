#pragma once

#include "pane/store/CharFormat.h"
#include "pane/store/IdIndex.h"

#include <cstdint>
#include <deque>

namespace pane::store {

// A format's number in its document's table.
using FormatId = std::uint32_t;

// Every distinct format of a document, each kept once: runs of text refer to a format by its
// number, so that a file that changes its formatting at every character costs a number a
// run, not a copy of a font name. A family name too is kept once, however many formats name
// it. Formats are only ever added, so a number stays valid.
class FormatTable {
public:
    static constexpr FormatId kPaneFormat = 0;   // CharFormat{}: the pane's own

    FormatTable();

    FormatId Intern(const CharFormat &format);
    const CharFormat &Get(FormatId id) const { return formats_[id]; }
    std::size_t Size() const { return formats_.size(); }

private:
    // The family as the table keeps it, shared with every format that names it.
    FontFamily Shared(const FontFamily &family);

    // Blocks that grow without moving what they hold.
    std::deque<CharFormat> formats_;
    IdIndex formatIds_;
    std::deque<FontFamily> families_;
    IdIndex familyIds_;
};

} // namespace pane::store
