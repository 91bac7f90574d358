#pragma once

#include "pane/rtf/FontTable.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace pane::rtf {

// The font table entry being read: its number (\fN), what says its code page (\fcharset,
// \cpg), and its name as its text comes, until its ';' or its group's end puts it in the table.
class FontEntry {
public:
    // Font names are short; a bound keeps what a font table holds small whatever the file says.
    static constexpr std::size_t kMaxName = 255;

    // \fN: an entry begins; text read before it, outside any entry, is dropped.
    void Begin(int number)
    {
        name_.clear();
        number_ = number;
        open_ = true;
    }
    bool Open() const { return open_; }
    void SetCharset(int charset) { charset_ = charset; }
    void SetCodePage(int codePage) { codePage_ = codePage; }
    // The code page its name is written in; 0 for the document's.
    int CodePage() const;
    // Past the bound, the rest of a name is dropped as it comes rather than held.
    void AppendName(std::u16string_view text) { name_.append(text.substr(0, kMaxName - std::min(name_.size(), kMaxName))); }
    // Puts an open entry into `fonts`, and the next one starts afresh; text read outside any
    // entry is dropped.
    void FinishInto(FontTable &fonts);

private:
    int number_ = 0;
    int charset_ = -1;   // none given
    int codePage_ = 0;   // none given
    bool open_ = false;
    std::u16string name_;
};

} // namespace pane::rtf
