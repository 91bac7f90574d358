#include "KernelParam.h"
#include "ListLength.h"
#include "PrimeState.h"
#include "ExpectedList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

AnsiString SearchTo(std::uint32_t limit, TDivisorTable divisors)
{
    TPrimeState state;
    state.Divisors = std::move(divisors);
    state.Limit = limit;
    state.SearchPrimes();
    return state.Results;
}

struct ListEntry {
    std::uint32_t number;
    std::size_t end; // length of the text up to and including its space
};

std::vector<ListEntry> EntriesOf(const std::string &list)
{
    std::vector<ListEntry> entries;
    std::size_t start = 0;
    for (std::size_t space = list.find(' '); space != std::string::npos; space = list.find(' ', start)) {
        entries.push_back({static_cast<std::uint32_t>(std::stoul(list.substr(start, space - start))), space + 1});
        start = space + 1;
    }
    return entries;
}

// The length of the list's text up to the last number at most `last`.
std::size_t LengthUpTo(const std::vector<ListEntry> &entries, std::uint32_t last)
{
    const auto after = std::upper_bound(entries.begin(), entries.end(), last,
        [](std::uint32_t value, const ListEntry &entry) { return value < entry.number; });
    return after == entries.begin() ? 0 : std::prev(after)->end;
}

class SearchOnKernel : public testing::TestWithParam<const TDivisorKernels *> {};

// One walk extended a limit at a time gives, at each limit, the text of a search to that
// limit (the walk keeps nothing but Candidate and Results), so one pass checks them all.
// The text only grows, and ends equal to the reference's: so at each limit it is the
// reference's prefix of the expected length.
TEST_P(SearchOnKernel, GivesTheReferenceListForEveryLimitFrom20To20000)
{
    constexpr std::uint32_t kTop = 20000;
    const AnsiString reference = SearchTo(kTop, TDivisorTable::PlainReference());
    const std::vector<ListEntry> entries = EntriesOf(reference);

    TPrimeState state;
    state.Divisors = TDivisorTable(*GetParam());
    state.Limit = 20;
    state.SearchPrimes();
    for (std::uint32_t limit = 20; limit <= kTop; ++limit) {
        state.Limit = limit;
        state.WalkCandidates();
        ASSERT_EQ(state.Candidate, LastExamined(limit)) << "limit " << limit;
        ASSERT_EQ(state.Results.size(), LengthUpTo(entries, LastExamined(limit))) << "limit " << limit;
    }
    EXPECT_EQ(state.Results, reference);
}

INSTANTIATE_TEST_SUITE_P(Kernels, SearchOnKernel, testing::ValuesIn(RunnableDivisorKernels()), KernelName);

class SearchBigLimit : public testing::TestWithParam<std::uint32_t> {};

TEST_P(SearchBigLimit, MatchesAnIndependentSieveOnEveryKernel)
{
    const std::uint32_t limit = GetParam();
    const std::string expected = SieveList(LastExamined(limit));
    EXPECT_GE(EstimatedListLength(limit), expected.size()) << "the text would be copied as it grows";
    for (const TDivisorKernels *kernels : RunnableDivisorKernels()) {
        // Compared whole, without printing megabytes on a failure.
        EXPECT_TRUE(SearchTo(limit, TDivisorTable(*kernels)) == expected) << kernels->Name;
    }
}

#if defined(QUORVANE_SANITIZED_BUILD)
// Under the sanitizers the kernels run unoptimised: the largest limits stay for the plain build.
INSTANTIATE_TEST_SUITE_P(Limits, SearchBigLimit, testing::Values(100000u));
#else
INSTANTIATE_TEST_SUITE_P(Limits, SearchBigLimit, testing::Values(100000u, 1000000u, 3000000u));
#endif

} // namespace
