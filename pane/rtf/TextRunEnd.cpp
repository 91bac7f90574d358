#include "pane/rtf/TextRunEnd.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pane::rtf {

namespace {

constexpr std::array<bool, 256> kEndsText = [] {
    std::array<bool, 256> ends{};
    for (const unsigned char c : {'{', '}', '\\', '\r', '\n'})
        ends[c] = true;
    return ends;
}();

} // namespace

std::size_t TextRunEnd(std::string_view input, std::size_t from)
{
    std::size_t at = from;
#if defined(__SSE2__)
    const __m128i open = _mm_set1_epi8('{');
    const __m128i close = _mm_set1_epi8('}');
    const __m128i escape = _mm_set1_epi8('\\');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    for (; at + 16 <= input.size(); at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(input.data() + at));
        const __m128i ends = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, open), _mm_cmpeq_epi8(bytes, close)),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, escape),
                         _mm_or_si128(_mm_cmpeq_epi8(bytes, carriageReturn), _mm_cmpeq_epi8(bytes, lineFeed))));
        if (const int found = _mm_movemask_epi8(ends))
            return at + std::size_t(__builtin_ctz(unsigned(found)));
    }
#endif
    while (at < input.size() && !kEndsText[static_cast<unsigned char>(input[at])])
        ++at;
    return at;
}

} // namespace pane::rtf
