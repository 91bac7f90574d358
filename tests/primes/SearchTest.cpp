/*
 * Checks the prime list and the Candidate that a search leaves, at small limits and at the top of
 * the 32-bit range. SearchPrimes builds the list afresh for the Limit set before it;
 * WalkCandidates goes on from the Candidate already set, and CheckCandidate judges that one
 * number, appending it to Results if it is prime. A list can run past its limit, because a pass
 * that starts at or below the limit examines both its numbers, 2 and 6 further on.
 */
#include "primes/PrimeState.h"
#include "primes/TrialDivision.h"
#include "tests/primes/ExpectedList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

AnsiString SearchTo(std::uint32_t limit)
{
    PrimeState state;
    state.Limit = limit;
    state.SearchPrimes();
    return state.Results.Text();
}

struct ListCase {
    std::uint32_t limit;
    const char *list; // whole list, or its ending when partial
    bool whole;
};

class SearchList : public testing::TestWithParam<ListCase> {};

TEST_P(SearchList, GivesTheListOfTheWalk)
{
    const ListCase &c = GetParam();
    const AnsiString list = SearchTo(c.limit);
    if (c.whole)
        EXPECT_EQ(list, c.list);
    else
        EXPECT_TRUE(EndsWith(list, c.list)) << list;
}

// Passes start at 17, 23, 29 and so on. A limit of 16 is below the first start, so the list stays
// at 17; limits 17 to 22 run one pass, which adds 19 and 23; 23 runs a second, which examines 25
// and 29 and keeps only 29.
INSTANTIATE_TEST_SUITE_P(Limits, SearchList, testing::Values(
    ListCase{0, "2 3 5 7 11 13 17 ", true},
    ListCase{16, "2 3 5 7 11 13 17 ", true},
    ListCase{17, "2 3 5 7 11 13 17 19 23 ", true},
    ListCase{20, "2 3 5 7 11 13 17 19 23 ", true},
    ListCase{22, "2 3 5 7 11 13 17 19 23 ", true},
    ListCase{23, "2 3 5 7 11 13 17 19 23 29 ", true},
    ListCase{100, "2 3 5 7 11 13 17 19 23 29 31 37 41 43 47 53 59 61 67 71 73 79 83 89 97 101 ", true},
    ListCase{101, "89 97 101 103 107 ", false}));

// The sieve can stop at 30001 although the walk goes on to 30005, a multiple of 5 that adds
// nothing.
TEST(Search, LongListMatchesAnIndependentSieve)
{
    // The last pass starts at 29999 (29999 % 6 == 5) and examines 30001 and 30005.
    EXPECT_EQ(SearchTo(30000), SieveList(30001));
}

TEST(Search, CandidateEndsOnTheSecondNumberOfTheLastPass)
{
    PrimeState state;
    // The first pair spells out its type because bare braces give the loop none to deduce.
    for (auto [limit, last] : {std::pair<std::uint32_t, std::uint32_t>{0, 17}, {20, 23}, {22, 23}, {23, 29}, {100, 101}, {101, 107}}) {
        state.Limit = limit;
        state.SearchPrimes();
        EXPECT_EQ(state.Candidate, last) << "limit " << limit;
    }
}

TEST(Search, LimitsFromTheTopOnEndAtTheLargest32BitPrime)
{
    // The last pass starts at 4294967285, the largest number up to the cap that leaves 5 on
    // division by 6; larger limits are searched as the cap.
    for (std::uint32_t limit : {kTopLimit, 4294967291u, 4294967295u})
        EXPECT_EQ(LastCandidate(limit), 4294967291u) << "limit " << limit;
    EXPECT_EQ(LastCandidate(kTopLimit - 1), 4294967291u);
    // One below the last start, so the final pass is the one from 4294967279, which ends at
    // 4294967285.
    EXPECT_EQ(LastCandidate(4294967284u), 4294967285u);
}

TEST(Search, RepeatedSearchGivesTheSameText)
{
    PrimeState state;
    state.Limit = 1000;
    state.SearchPrimes();
    const AnsiString first = state.Results.Text();
    state.SearchPrimes();
    EXPECT_EQ(state.Results, first);
}

TEST(SearchReference, TopLimitLastPassStaysBelowTwoToThe32)
{
    // Only the last pass of the largest limit: it starts at 4294967285 and examines
    // 4294967287 (= 4294967291 - 4, composite) and 4294967291, the largest 32-bit prime.
    for (std::uint32_t limit : {kTopLimit, 4294967291u, 4294967295u}) {
        PrimeState state;
        state.Limit = limit;
        // Setting Candidate by hand skips the billions of numbers before it. A further pass from
        // 4294967291 would wrap, 6 more giving 1, so the walk has to stop there even when Limit is
        // 4294967295.
        state.Candidate = 4294967285u;
        state.WalkCandidates();
        EXPECT_EQ(state.Results, "4294967291 ") << "limit " << limit;
        EXPECT_EQ(state.Candidate, 4294967291u) << "limit " << limit;
    }
}

struct RejectionCase {
    std::uint32_t n;
    const char *why;
};

class CheckCandidateRejects : public testing::TestWithParam<RejectionCase> {};

TEST_P(CheckCandidateRejects, LeavesResultsUnchanged)
{
    PrimeState state;
    // Text already present shows that a rejection neither appends nor clears.
    state.Results = "x ";
    state.Candidate = GetParam().n;
    state.CheckCandidate();
    EXPECT_EQ(state.Results, "x ") << GetParam().why;
}

INSTANTIATE_TEST_SUITE_P(Composites, CheckCandidateRejects, testing::Values(
    RejectionCase{25, "last digit"}, RejectionCase{35, "last digit"}, RejectionCase{55, "last digit"},
    RejectionCase{65, "last digit"}, RejectionCase{49, "7"}, RejectionCase{77, "7"}, RejectionCase{91, "7"},
    RejectionCase{119, "7"}, RejectionCase{121, "11"}, RejectionCase{143, "11"}, RejectionCase{169, "13"},
    RejectionCase{289, "17"}, RejectionCase{323, "17"}, RejectionCase{361, "19"}));

TEST(CheckCandidate, AcceptsPrimesWithOneTrailingSpace)
{
    PrimeState state;
    for (std::uint32_t n : {19u, 23u, 29u, 257u, 65537u, 2147483647u, 4294967291u}) {
        state.Results = "";
        state.Candidate = n;
        state.CheckCandidate();
        EXPECT_EQ(state.Results, std::to_string(n) + ' ');
    }
}

// The result is not a primality verdict: 17 is prime yet gives true, as it divides itself, and the
// composite 319 gives false. Smaller factors have to be ruled out separately. The bounds quoted
// equal n / 16 rounded down.
TEST(TrialDivision, ReferenceTriesSeventeenWhateverTheBound)
{
    EXPECT_TRUE(HasTrialDivisorReference(17));
    EXPECT_TRUE(HasTrialDivisorReference(34));
    EXPECT_FALSE(HasTrialDivisorReference(19));
    EXPECT_FALSE(HasTrialDivisorReference(319)); // 11 * 29: only 17 is tried below 320
    EXPECT_TRUE(HasTrialDivisorReference(361));  // 19 * 19, bound 22
    EXPECT_TRUE(HasTrialDivisorReference(23 * 23));  // bound 33: 23 is tried
}

} // namespace
