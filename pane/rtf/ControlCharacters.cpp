/*
 * Finds the next control character with two tests that must agree: a 256-entry table built at
 * compile time from IsUnshownControl and, under SSE2, a comparison of sixteen bytes at once that
 * spells out the same set by hand, so a change to one needs the other.
 */
#include "pane/rtf/ControlCharacters.h"

#include "base/ByteScan.h"

#include <array>

namespace pane::rtf {
namespace {

constexpr std::array<bool, 256> ControlTable(bool carriageReturns)
{
    std::array<bool, 256> controls{};
    // Counting unsigned, bytes 0x80 to 0xFF are tested as 128 to 255 and stay false.
    for (unsigned c = 0; c < 256; ++c)
        controls[c] = IsUnshownControl(c) || (carriageReturns && c == '\r');
    return controls;
}

constexpr std::array<bool, 256> kControls = ControlTable(false);
constexpr std::array<bool, 256> kControlsAndCarriageReturns = ControlTable(true);

} // namespace

std::size_t NextControlCharacter(std::string_view text, std::size_t from, bool carriageReturns)
{
    const std::array<bool, 256> &stops = carriageReturns ? kControlsAndCarriageReturns : kControls;
#if defined(__SSE2__)
    return base::FirstStop(text, from, stops, [carriageReturns](__m128i bytes) {
        // Compared as signed bytes, those from 0x80 up are below 0x20 too: they are taken out.
        const __m128i below = _mm_andnot_si128(_mm_cmplt_epi8(bytes, _mm_setzero_si128()),
                                               _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)));
        __m128i shown = _mm_or_si128(base::BytesEqual(bytes, '\t'), base::BytesEqual(bytes, '\n'));
        if (!carriageReturns)
            shown = _mm_or_si128(shown, base::BytesEqual(bytes, '\r'));
        // 0x7F lies above the range compared, so it is joined in separately. A block starting "a",
        // tab, "b", 0x01, with plain letters after, gives 0x8: bit 3 alone.
        return _mm_movemask_epi8(_mm_or_si128(_mm_andnot_si128(shown, below), base::BytesEqual(bytes, 0x7F)));
    });
#else
    // The generic parameter avoids naming __m128i, which does not exist here.
    return base::FirstStop(text, from, stops, [](auto) { return 0; });
#endif
}

} // namespace pane::rtf
