/*
 * Checks that ListLengthBound never falls short of the real text length and stays close to it.
 * Small candidates are compared one by one with a sieve's list, large limits with known lengths.
 */
#include "primes/ListLength.h"
#include "primes/PrimeState.h"
#include "tests/primes/ExpectedList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ListLengthBound, HoldsTheListUpToEveryLastCandidateTo20000)
{
    const std::string list = SieveList(20000);
    std::size_t length = std::string("2 3 5 7 11 13 ").size(); // of the list up to `last`
    for (std::uint32_t last = 17; last <= 20000; ++last) {
        const std::string number = std::to_string(last) + ' ';
        // length stands at the start of the next unread number, so this matches exactly when last
        // is the next prime. At 18 nothing matches; at 19 the length grows by 3.
        if (list.compare(length, number.size(), number) == 0)
            length += number.size();
        ASSERT_GE(ListLengthBound(last), length) << "last " << last;
    }
    // Proves that every prime was matched, so the bound was held against true lengths.
    EXPECT_EQ(length, list.size());
}

struct KnownLength {
    std::uint32_t limit;
    std::size_t length;
};

class ListLengthBoundFor : public testing::TestWithParam<KnownLength> {};

TEST_P(ListLengthBoundFor, IsWithinAFifthOfAPercentAbove)
{
    const auto [limit, length] = GetParam();
    const std::size_t bound = ListLengthBound(LastCandidate(limit));
    EXPECT_GE(bound, length);
    // For the limit 1000000 the slack is 538468 / 500 = 1076 bytes.
    EXPECT_LE(bound, length + length / 500);
}

// The lengths of the lists for these limits, as measured from the program's output.
INSTANTIATE_TEST_SUITE_P(Limits, ListLengthBoundFor, testing::Values(
    KnownLength{1000000, 538468}, KnownLength{10000000, 5227116}, KnownLength{100000000, 51099000},
    KnownLength{1000000000, 501959790}, KnownLength{kTopLimit, 2178719347}));

} // namespace
