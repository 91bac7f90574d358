#include "pane/rtf/TextRunEnd.h"

#include "base/ByteScan.h"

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
#if defined(__SSE2__)
    return base::FirstStop(input, from, kEndsText, [](__m128i bytes) {
        return _mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(base::BytesEqual(bytes, '{'), base::BytesEqual(bytes, '}')),
            _mm_or_si128(base::BytesEqual(bytes, '\\'), _mm_or_si128(base::BytesEqual(bytes, '\r'), base::BytesEqual(bytes, '\n')))));
    });
#else
    return base::FirstStop(input, from, kEndsText, [](auto) { return 0; });
#endif
}

} // namespace pane::rtf
