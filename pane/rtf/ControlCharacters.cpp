#include "pane/rtf/ControlCharacters.h"

#include "base/ByteScan.h"

#include <array>

namespace pane::rtf {
namespace {

constexpr std::array<bool, 256> ControlTable()
{
    std::array<bool, 256> controls{};
    for (unsigned c = 0; c < 256; ++c)
        controls[c] = IsUnshownControl(c) || c == '\r';
    return controls;
}

constexpr std::array<bool, 256> kControlsAndCarriageReturns = ControlTable();

} // namespace

std::size_t NextControlCharacter(std::string_view text, std::size_t from)
{
    const std::array<bool, 256> &stops = kControlsAndCarriageReturns;
#if defined(__SSE2__)
    return base::FirstStop(text, from, stops, [](__m128i bytes) {
        // Compared as signed bytes, those from 0x80 up are below 0x20 too: they are taken out.
        const __m128i below = _mm_andnot_si128(_mm_cmplt_epi8(bytes, _mm_setzero_si128()),
                                               _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)));
        const __m128i shown = _mm_or_si128(base::BytesEqual(bytes, '\t'), base::BytesEqual(bytes, '\n'));
        return _mm_movemask_epi8(_mm_or_si128(_mm_andnot_si128(shown, below), base::BytesEqual(bytes, 0x7F)));
    });
#else
    return base::FirstStop(text, from, stops, [](auto) { return 0; });
#endif
}

} // namespace pane::rtf
