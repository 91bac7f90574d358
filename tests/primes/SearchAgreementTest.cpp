#include "primes/PrimeState.h"
#include "tests/primes/ExpectedList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Search, GivesTheReferenceListAndCandidateForEveryLimitFrom0To20000)
{
    // One reference walk extended a limit at a time gives, at each limit, what a reference
    // search to that limit gives: the walk keeps nothing but Candidate and Results.
    PrimeState reference;
    reference.Limit = 0;
    reference.SearchPrimesReference();
    PrimeState search;
    for (std::uint32_t limit = 0; limit <= 20000; ++limit) {
        reference.Limit = limit;
        reference.WalkCandidates();
        search.Limit = limit;
        search.SearchPrimes();
        ASSERT_EQ(search.Candidate, reference.Candidate) << "limit " << limit;
        ASSERT_EQ(search.Results, reference.Results) << "limit " << limit;
    }
    PrimeState fresh;
    fresh.Limit = 20000;
    fresh.SearchPrimesReference();
    EXPECT_EQ(fresh.Results, reference.Results);
}

// A long list known from outside: how many primes it holds, how long it is and how it ends.
struct KnownList {
    std::uint32_t limit;
    std::size_t primes;
    std::size_t length;
    const char *ending;
    bool compareWhole; // with the sieve of the tests, where that stays quick
};

void PrintTo(const KnownList &list, std::ostream *out)
{
    *out << list.limit;
}

class SearchKnownList : public testing::TestWithParam<KnownList> {};

TEST_P(SearchKnownList, HoldsTheKnownCountAndEnding)
{
    const KnownList &known = GetParam();
    PrimeState state;
    state.Limit = known.limit;
    state.SearchPrimes();
    const std::string list = state.Results.Text();
    EXPECT_EQ(list.size(), known.length);
    EXPECT_EQ(NumbersIn(list), known.primes);
    EXPECT_TRUE(EndsWith(list, known.ending)) << list.substr(list.size() - std::min<std::size_t>(list.size(), 40));
    if (known.compareWhole) { // without printing megabytes on a failure
        EXPECT_TRUE(list == SieveList(state.Candidate));
    }
}

// Counts of primes: 78498 up to 10^6, 5761455 up to 10^8, 203280221 below 2^32; the last
// candidates (1000001 = 101 x 9901, 100000001 = 17 x 5882353) are not prime.
constexpr KnownList kMillion{1000000, 78498, 538468, " 999961 999979 999983 ", true};
#if defined(QUORVANE_SANITIZED_BUILD)
// Unoptimised and instrumented, the list of 2 GB at the top would take minutes: the plain
// build checks it, this one the lists up to 10^8 without the test's own slow sieve.
INSTANTIATE_TEST_SUITE_P(Limits, SearchKnownList, testing::Values(
    kMillion,
    KnownList{100000000, 5761455, 51099000, " 99999959 99999971 99999989 ", false}));
#else
INSTANTIATE_TEST_SUITE_P(Limits, SearchKnownList, testing::Values(
    kMillion,
    KnownList{100000000, 5761455, 51099000, " 99999959 99999971 99999989 ", true},
    KnownList{kTopLimit, 203280221, 2178719347, " 4294967231 4294967279 4294967291 ", false}));
#endif

} // namespace
