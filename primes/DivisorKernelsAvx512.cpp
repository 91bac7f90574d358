// Built with -mavx512f; run only where the processor has AVX-512 F.
#include "DivisorKernels.h"

#include <immintrin.h>

namespace {

constexpr std::size_t kLanes = 16;  // 32-bit lanes
constexpr std::size_t kDoubles = 8; // 64-bit lanes

// All lanes, or the first `remaining` ones when fewer are left.
template <typename Mask>
Mask FirstLanes(std::size_t remaining, std::size_t lanes)
{
    return remaining >= lanes ? static_cast<Mask>(~Mask{0}) : static_cast<Mask>((1u << remaining) - 1);
}

// A mask bit for each selected lane whose divisor divides n; unselected lanes read nothing.
__mmask16 DividingLanes(__m512i n, const std::uint32_t *inverses, const std::uint32_t *thresholds, __mmask16 lanes)
{
    const __m512i product = _mm512_mullo_epi32(n, _mm512_maskz_loadu_epi32(lanes, inverses));
    return _mm512_mask_cmple_epu32_mask(lanes, product, _mm512_maskz_loadu_epi32(lanes, thresholds));
}

bool AnyDivisorByInverse(std::uint32_t n, const std::uint32_t *inverses, const std::uint32_t *thresholds,
                         std::size_t count)
{
    const __m512i dividend = _mm512_set1_epi32(static_cast<int>(n));
    constexpr __mmask16 kAll = 0xFFFF;
    std::size_t i = 0;
    for (; i + 2 * kLanes <= count; i += 2 * kLanes) {
        if (DividingLanes(dividend, inverses + i, thresholds + i, kAll)
            | DividingLanes(dividend, inverses + i + kLanes, thresholds + i + kLanes, kAll))
            return true;
    }
    for (; i < count; i += kLanes) {
        if (DividingLanes(dividend, inverses + i, thresholds + i, FirstLanes<__mmask16>(count - i, kLanes)))
            return true;
    }
    return false;
}

// A mask bit for each selected lane whose quotient is a whole number.
__mmask8 WholeQuotientLanes(__m512d n, __m512d divisors, __mmask8 lanes)
{
    const __m512d quotient = _mm512_maskz_div_pd(lanes, n, divisors);
    const __m512d whole = _mm512_maskz_roundscale_pd(lanes, quotient, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    return _mm512_mask_cmpeq_pd_mask(lanes, quotient, whole);
}

bool AnyDivisorByQuotient(std::uint32_t n, std::uint32_t first, std::size_t count)
{
    const __m512d dividend = _mm512_set1_pd(n);
    const __m512d step = _mm512_set1_pd(2 * 2 * kDoubles);
    constexpr __mmask8 kAll = 0xFF;
    __m512d low = _mm512_add_pd(_mm512_set1_pd(first), _mm512_setr_pd(0, 2, 4, 6, 8, 10, 12, 14));
    __m512d high = _mm512_add_pd(low, _mm512_set1_pd(2 * kDoubles));
    std::size_t i = 0;
    for (; i + 2 * kDoubles <= count; i += 2 * kDoubles) {
        if (WholeQuotientLanes(dividend, low, kAll) | WholeQuotientLanes(dividend, high, kAll))
            return true;
        low = _mm512_add_pd(low, step);
        high = _mm512_add_pd(high, step);
    }
    // At most two vectors' worth remain: low, then high.
    for (; i < count; i += kDoubles, low = high) {
        if (WholeQuotientLanes(dividend, low, FirstLanes<__mmask8>(count - i, kDoubles)))
            return true;
    }
    return false;
}

} // namespace

const TDivisorKernels kAvx512DivisorKernels = {"avx512", AnyDivisorByInverse, AnyDivisorByQuotient};
