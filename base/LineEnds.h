#pragma once

#include <string>
#include <string_view>

// Line ends as the program's texts keep them: CR LF, CR and LF each end a line, and each is
// kept as one LF.
namespace base {

// Calls take(piece) for each stretch of `text` in order, with every CR LF and CR given as "\n".
template <class Char, class Take> void WithLineFeeds(std::basic_string_view<Char> text, Take take)
{
    static constexpr Char kLineFeed[] = {Char('\n')};
    while (!text.empty()) {
        const std::size_t cr = text.find(Char('\r'));
        if (cr == std::basic_string_view<Char>::npos) {
            take(text);
            return;
        }
        if (cr > 0)
            take(text.substr(0, cr));
        take(std::basic_string_view<Char>(kLineFeed, 1));
        text.remove_prefix(cr + (cr + 1 < text.size() && text[cr + 1] == Char('\n') ? 2 : 1));
    }
}

inline std::u16string WithLineFeeds(std::u16string_view text)
{
    std::u16string normalized;
    normalized.reserve(text.size());
    WithLineFeeds(text, [&](std::u16string_view piece) { normalized += piece; });
    return normalized;
}

} // namespace base
