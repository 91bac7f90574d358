#include "primes/PrimeList.h"
#include "tests/primes/ExpectedList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

namespace {

constexpr std::uint32_t kTop = 120000;

// The part of the sieve's list from `first` to `last`.
std::string ExpectedBetween(const std::string &list, std::uint32_t first, std::uint32_t last)
{
    std::string part;
    std::size_t start = 0;
    for (std::size_t space = list.find(' '); space != std::string::npos; space = list.find(' ', start)) {
        const auto number = static_cast<std::uint32_t>(std::stoul(list.substr(start, space - start)));
        if (number >= first && number <= last)
            part.append(list, start, space + 1 - start);
        start = space + 1;
    }
    return part;
}

// Block widths from one number (most blocks empty, primes on every block end) to many
// primes a block, crossed with one to three workers.
using Shape = std::tuple<std::uint64_t, unsigned>;

class PrimeListShapes : public testing::TestWithParam<Shape> {};

TEST_P(PrimeListShapes, AppendsEveryPrimeInOrderWhateverTheBlocks)
{
    const auto [width, workers] = GetParam();
    static const std::string list = SieveList(kTop);
    // One writer for every range, as a window keeps one for all its searches.
    TPrimeListWriter writer(TSieveWork{width, workers});
    // Ranges that start and end on primes and between them, and cross 10^4 and 10^5; the
    // first one runs to a few hundred blocks.
    const auto longLast = static_cast<std::uint32_t>(std::min<std::uint64_t>(kTop, 17 + 400 * width));
    for (auto [first, last] : {std::pair<std::uint32_t, std::uint32_t>{17, longLast}, {2, 97}, {0, 1}, {24, 28},
                               {9973, 10007}, {99000, 101000}, {99990, 100003}}) {
        AnsiString text = "x ";
        writer.Append(text, first, last);
        ASSERT_EQ(text, "x " + ExpectedBetween(list, first, last)) << first << " to " << last;
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, PrimeListShapes,
    testing::Combine(testing::Values(std::uint64_t{1}, std::uint64_t{6}, std::uint64_t{97}, std::uint64_t{4096},
                                     TSieveWork::kDefaultBlockWidth),
                     testing::Values(1u, 2u, 3u)),
    [](const testing::TestParamInfo<Shape> &shape) {
        return "width" + std::to_string(std::get<0>(shape.param)) + "_workers" + std::to_string(std::get<1>(shape.param));
    });

TEST(PrimeList, AppendsNothingForAnEmptyRange)
{
    AnsiString text = "x ";
    TPrimeListWriter().Append(text, 20, 19);
    EXPECT_EQ(text, "x ");
}

TEST(PrimeList, EndsOnTheLargest32BitPrime)
{
    AnsiString text;
    TPrimeListWriter(TSieveWork{16, 2}).Append(text, 4294967200u, 4294967295u);
    EXPECT_EQ(text, "4294967231 4294967279 4294967291 ");
}

} // namespace
