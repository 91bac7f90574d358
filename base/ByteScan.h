#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace base {

// The first byte of `input` at or after `from` that `stops` holds for, or the input's end. The
// text of files and copies is mostly long runs of plain bytes (a list is one as long as the
// list), so where the processor can, sixteen bytes are looked at a step, by `stopsIn16`, which
// gives the mask of those of sixteen bytes that stop the scan (one bit a byte, as
// _mm_movemask_epi8 gives it).
template <class StopsIn16>
std::size_t FirstStop(std::string_view input, std::size_t from, const std::array<bool, 256> &stops, StopsIn16 stopsIn16)
{
    std::size_t at = from;
#if defined(__SSE2__)
    const auto load = [&](std::size_t offset) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(input.data() + offset));
    };
    // Sixty-four bytes a test where nothing stops the scan, as through a list; then the sixteen
    // that hold the stop.
    for (; at + 64 <= input.size(); at += 64) {
        if ((stopsIn16(load(at)) | stopsIn16(load(at + 16)) | stopsIn16(load(at + 32)) | stopsIn16(load(at + 48))) != 0)
            break;
    }
    for (; at + 16 <= input.size(); at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(input.data() + at));
        if (const int found = stopsIn16(bytes))
            return at + std::size_t(__builtin_ctz(unsigned(found)));
    }
#else
    (void)stopsIn16;
#endif
    while (at < input.size() && !stops[static_cast<unsigned char>(input[at])])
        ++at;
    return at;
}

#if defined(__SSE2__)
// The mask of the bytes equal to `c`.
inline __m128i BytesEqual(__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); }
#endif

} // namespace base
