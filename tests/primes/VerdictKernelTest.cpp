#include "DivisorKernels.h"
#include "TrialDivision.h"
#include "Verdict.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

bool ReferenceVerdict(std::int32_t n)
{
    return IsPrimeVerdictWith(n, HasTrialDivisorReference);
}

// Empty when the program's verdict and the verdict by every runnable kernel equal `expected`;
// otherwise says which differ.
std::string VerdictMismatches(std::int32_t n, bool expected)
{
    std::string mismatches;
    if (IsPrimeVerdict(n) != expected)
        mismatches += " program";
    for (const TDivisorKernels *kernels : RunnableDivisorKernels()) {
        const bool verdict = IsPrimeVerdictWith(n, [kernels](std::uint32_t m) {
            return kernels->AnyDivisorByQuotient(m, kFirstTrialDivisor, TrialDivisorCount(m));
        });
        if (verdict != expected)
            mismatches += std::string(" ") + kernels->Name;
    }
    return mismatches.empty() ? mismatches : std::to_string(n) + ":" + mismatches;
}

class VerdictNearTwoTo31 : public testing::TestWithParam<std::int32_t> {};

TEST_P(VerdictNearTwoTo31, EveryKernelGivesTheReferenceVerdict)
{
    const std::int32_t n = GetParam();
    EXPECT_EQ(VerdictMismatches(n, ReferenceVerdict(n)), "");
}

// The largest prime that the verdict accepts, and 2^31 - 1, which it refuses at the field
// but whose divisor test runs the longest.
INSTANTIATE_TEST_SUITE_P(Primes, VerdictNearTwoTo31, testing::Values(2147483629, 2147483647));
INSTANTIATE_TEST_SUITE_P(PrimeSquares, VerdictNearTwoTo31,
    testing::Values(2147117569 /* 46337^2 */, 2146190929 /* 46327^2 */, 2144523481 /* 46309^2 */));
INSTANTIATE_TEST_SUITE_P(TwoPrimeProducts, VerdictNearTwoTo31,
    testing::Values(2146654199 /* 46337 * 46327 */, 2145357043 /* 46327 * 46309 */,
                    2147483231 /* 17 * 126322543 */, 2147483189 /* 19 * 113025431 */,
                    2147483573 /* 23 * 93368851 */, 2147188691 /* 65521 * 32771 */));

TEST(Verdict, EveryKernelGivesTheReferenceVerdictOnASeededSample)
{
    // 100000 values from -65536 to 2^19 - 1. About a fifth pass the cheap divisors and reach
    // the divisor loop, where the reference pays n / 32 divisions for each prime: this range
    // keeps that near 6 * 10^7 divisions in all.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<std::int32_t> values(-65536, (1 << 19) - 1);
    std::string mismatches;
    int mismatched = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::int32_t n = values(random);
        const std::string mismatch = VerdictMismatches(n, ReferenceVerdict(n));
        if (!mismatch.empty() && ++mismatched <= 10)
            mismatches += mismatch + '\n';
    }
    EXPECT_EQ(mismatched, 0) << mismatches;
}

} // namespace
