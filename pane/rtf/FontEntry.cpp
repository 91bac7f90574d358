/*
 * Settles which code page a font entry has and hands the finished entry to the font table.
 */
#include "pane/rtf/FontEntry.h"

#include "pane/rtf/CodePage.h"

#include <utility>

namespace pane::rtf {

int FontEntry::CodePage() const
{
    if (codePage_ > 0)
        return codePage_;
    return charset_ >= 0 ? CodePageOfCharset(charset_) : 0;
}

void FontEntry::FinishInto(FontTable &fonts)
{
    if (!open_) {
        name_.clear();   // text outside any entry
        return;
    }
    // CodePage() reads only the two numbers, so moving the name out beside it changes nothing.
    fonts.Set(number_, FontTable::Font{std::move(name_), CodePage()});
    *this = FontEntry();
}

} // namespace pane::rtf
