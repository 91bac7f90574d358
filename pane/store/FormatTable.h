#pragma once

#include "pane/store/CharFormat.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace pane::store {

// A format's number in its document's table.
using FormatId = std::uint32_t;

// Every distinct format of a document, each kept once: runs of text refer to a format by its
// number, so that a file that changes its formatting at every character costs a number a
// run, not a copy of a font name. Formats are only ever added, so a number stays valid.
class FormatTable {
public:
    static constexpr FormatId kPaneFormat = 0;   // CharFormat{}: the pane's own

    FormatTable();

    FormatId Intern(const CharFormat &format);
    const CharFormat &Get(FormatId id) const { return formats_[id]; }
    std::size_t Size() const { return formats_.size(); }

private:
    struct Hash {
        std::size_t operator()(const CharFormat &format) const;
    };
    std::vector<CharFormat> formats_;
    std::unordered_map<CharFormat, FormatId, Hash> ids_;
};

} // namespace pane::store
