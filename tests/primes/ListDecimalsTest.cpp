#include "base/ListShape.h"
#include "primes/ListDecimals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The numbers written one after another by one writer, in a buffer of exactly the room it
// asks for, against std::to_string. Whatever lies past that room must stay untouched.
std::string Written(const std::vector<std::uint64_t> &numbers)
{
    constexpr char kUntouched = '#';
    std::vector<char> buffer(numbers.size() * base::kListMaxEntryLength + ListDecimals::kStoreWidth + 8,
                             kUntouched);
    ListDecimals decimals;
    char *out = buffer.data();
    for (const std::uint64_t n : numbers) // one at a time, as a block ends and the next begins
        out = decimals.Write(&n, 1, out);
    const std::size_t room = numbers.size() * base::kListMaxEntryLength + ListDecimals::kStoreWidth;
    for (std::size_t i = room; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], kUntouched) << "written past the room at " << i;
    return std::string(buffer.data(), out);
}

std::string Expected(const std::vector<std::uint64_t> &numbers)
{
    std::string text;
    for (const std::uint64_t n : numbers)
        text += std::to_string(n) + ' ';
    return text;
}

class ListDecimalsWrite : public testing::TestWithParam<std::vector<std::uint64_t>> {};

TEST_P(ListDecimalsWrite, GivesEachNumberAndOneSpace)
{
    EXPECT_EQ(Written(GetParam()), Expected(GetParam()));
    // All at once, as a block is written.
    std::vector<char> buffer(GetParam().size() * base::kListMaxEntryLength + ListDecimals::kStoreWidth);
    ListDecimals decimals;
    char *end = decimals.Write(GetParam().data(), GetParam().size(), buffer.data());
    EXPECT_EQ(std::string(buffer.data(), end), Expected(GetParam()));
}

// Where the digits above the last four appear, grow, or change, and last fours with zeros
// in front; the writer also keeps working when the numbers go down.
INSTANTIATE_TEST_SUITE_P(Runs, ListDecimalsWrite, testing::Values(
    std::vector<std::uint64_t>{0, 2, 17, 97, 101, 997, 9973},
    std::vector<std::uint64_t>{9973, 10007, 10009, 19997, 20011},
    std::vector<std::uint64_t>{99991, 100003, 100019, 999983, 1000003, 1000033},
    std::vector<std::uint64_t>{109999, 110000, 110001, 1000000, 10000000, 100000007},
    std::vector<std::uint64_t>{999999937, 1000000007, 4294967279, 4294967291, 4294967295},
    std::vector<std::uint64_t>{20011, 10007, 9973, 4294967291, 17}));

} // namespace
