#include "primes/TrialDivision.h"
#include "primes/Verdict.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

bool ReferenceVerdict(std::int32_t n)
{
    return IsPrimeVerdictWith(n, HasTrialDivisorReference);
}

TEST(Verdict, GivesTheReferenceVerdictForEveryNumberUpToAMillion)
{
    std::string mismatches;
    for (std::int32_t n = -16; n <= 1000000; ++n) {
        if (IsPrimeVerdict(n) != ReferenceVerdict(n) && mismatches.size() < 200)
            mismatches += std::to_string(n) + ' ';
    }
    EXPECT_EQ(mismatches, "");
}

class VerdictNearTwoTo31 : public testing::TestWithParam<std::int32_t> {};

TEST_P(VerdictNearTwoTo31, GivesTheReferenceVerdict)
{
    const std::int32_t n = GetParam();
    EXPECT_EQ(IsPrimeVerdict(n), ReferenceVerdict(n)) << n;
}

// The largest prime that the verdict accepts, and 2^31 - 1, which it refuses at the field
// but whose divisor test runs the longest.
INSTANTIATE_TEST_SUITE_P(Primes, VerdictNearTwoTo31, testing::Values(2147483629, 2147483647));
// Composites whose smallest factor is as large as it gets, or just past 13.
INSTANTIATE_TEST_SUITE_P(PrimeSquares, VerdictNearTwoTo31,
    testing::Values(2147117569 /* 46337^2 */, 2146190929 /* 46327^2 */, 2144523481 /* 46309^2 */));
INSTANTIATE_TEST_SUITE_P(TwoPrimeProducts, VerdictNearTwoTo31,
    testing::Values(2146654199 /* 46337 * 46327 */, 2145357043 /* 46327 * 46309 */,
                    2147483231 /* 17 * 126322543 */, 2147483189 /* 19 * 113025431 */,
                    2147483573 /* 23 * 93368851 */, 2147188691 /* 65521 * 32771 */));

TEST(Verdict, GivesTheReferenceVerdictOnASeededSampleNearTwoTo31)
{
    // The reference pays n / 32 divisions for each prime, a tenth of a second here: a
    // hundred numbers hold about five.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<std::int32_t> values(2147483646 - (1 << 24), 2147483646);
    for (int i = 0; i < 100; ++i) {
        const std::int32_t n = values(random);
        EXPECT_EQ(IsPrimeVerdict(n), ReferenceVerdict(n)) << n;
    }
}

} // namespace
