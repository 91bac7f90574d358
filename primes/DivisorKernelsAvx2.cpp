// Built with -mavx2; run only where the processor has AVX2.
#include "DivisorKernels.h"

#include <immintrin.h>

namespace {

constexpr std::size_t kLanes = 8;

// The unaligned load lets callers pass any offset into a table.
__m256i Load(const std::uint32_t *values)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(values));
}

// All ones in the lanes whose divisor divides n.
__m256i DividingLanes(__m256i n, const std::uint32_t *inverses, const std::uint32_t *thresholds)
{
    // mullo keeps the low 32 bits, which is the product modulo 2^32. For n = 21 and d = 7 the
    // inverse is 0xB6DB6DB7 and the product 3, within the threshold 613566756.
    const __m256i product = _mm256_mullo_epi32(n, Load(inverses));
    const __m256i threshold = Load(thresholds);
    // Unsigned product <= threshold, which AVX2 has no compare for.
    return _mm256_cmpeq_epi32(_mm256_min_epu32(product, threshold), product);
}

bool AnyDivisorByInverse(std::uint32_t n, const std::uint32_t *inverses, const std::uint32_t *thresholds,
                         std::size_t count)
{
    const __m256i dividend = _mm256_set1_epi32(static_cast<int>(n));
    std::size_t i = 0;
    // Two vectors share one exit test, so a pass covers 16 divisors and never reads beyond count.
    for (; i + 2 * kLanes <= count; i += 2 * kLanes) {
        const __m256i found = _mm256_or_si256(DividingLanes(dividend, inverses + i, thresholds + i),
            DividingLanes(dividend, inverses + i + kLanes, thresholds + i + kLanes));
        if (!_mm256_testz_si256(found, found))
            return true;
    }
    // The portable kernel takes the remaining 0 to 15 divisors.
    return kPortableDivisorKernels.AnyDivisorByInverse(n, inverses + i, thresholds + i, count - i);
}

// A mask bit for each lane whose quotient is a whole number.
int WholeQuotientLanes(__m256d n, __m256d divisors)
{
    // At n = 51, divisor 17 gives 3.0, which truncation leaves unchanged; 19 gives about 2.68,
    // which becomes 2 and fails the comparison.
    const __m256d quotient = _mm256_div_pd(n, divisors);
    const __m256d whole = _mm256_round_pd(quotient, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    return _mm256_movemask_pd(_mm256_cmp_pd(quotient, whole, _CMP_EQ_OQ));
}

bool AnyDivisorByQuotient(std::uint32_t n, std::uint32_t first, std::size_t count)
{
    constexpr std::size_t kDoubles = 4;
    const __m256d dividend = _mm256_set1_pd(n);
    const __m256d step = _mm256_set1_pd(2 * 2 * kDoubles);
    // With first = 17, low holds 17, 19, 21, 23 and high 25, 27, 29, 31; adding 16 to both moves
    // low on to 33.
    __m256d low = _mm256_add_pd(_mm256_set1_pd(first), _mm256_setr_pd(0, 2, 4, 6));
    __m256d high = _mm256_add_pd(low, _mm256_set1_pd(2 * kDoubles));
    std::size_t i = 0;
    for (; i + 2 * kDoubles <= count; i += 2 * kDoubles) {
        if (WholeQuotientLanes(dividend, low) | WholeQuotientLanes(dividend, high))
            return true;
        low = _mm256_add_pd(low, step);
        high = _mm256_add_pd(high, step);
    }
    // i counts divisors, which lie 2 apart, so after one pass from 17 the rest start at 33.
    return kPortableDivisorKernels.AnyDivisorByQuotient(n, first + static_cast<std::uint32_t>(2 * i), count - i);
}

} // namespace

const TDivisorKernels kAvx2DivisorKernels = {"avx2", AnyDivisorByInverse, AnyDivisorByQuotient};
