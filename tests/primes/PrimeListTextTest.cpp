// The described list reads as the list written out would, at any offset, whatever the block
// edges, knows where its numbers of each length run, and how much of a text's start and end
// are its own.
#include "primes/PrimeListText.h"
#include "tests/primes/ExpectedList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Limits on both sides of powers of ten, and small blocks so that reads cross many edges.
const std::uint32_t kLimits[] = {2, 3, 17, 99, 100, 101, 997, 1000, 1009, 9999, 10007, 99991, 100003, 1299709};
// The width counts numbers, not bytes: block 0 covers 0 to 4095, and the text of a block is as
// long as its primes make it.
constexpr std::uint64_t kSmallBlocks = 4096;

TEST(PrimeListText, ReadsAsTheWrittenListAtRandomOffsets)
{
    // A fixed seed gives the same offsets on every run, so a failing probe can be repeated.
    std::mt19937 random(7);
    for (const std::uint32_t limit : kLimits) {
        const std::string expected = SieveList(limit);
        // Blocks of four numbers, many of which hold no prime, are counted too.
        for (const std::uint64_t width : {std::uint64_t{4}, kSmallBlocks, std::uint64_t{1} << 21}) {
            const PrimeListText list(limit, nullptr, width);
            // A wrong length ends the test here, before Read is asked for bytes the list may not
            // have.
            ASSERT_EQ(list.Length(), std::int64_t(expected.size())) << limit;
            EXPECT_EQ(list.PrimeCount(), NumbersIn(expected)) << limit;
            std::string whole(expected.size(), '\0');
            list.Read(0, whole.size(), whole.data());
            EXPECT_EQ(whole, expected) << limit;
            for (int probe = 0; probe < 200; ++probe) {
                const std::size_t from = random() % expected.size();
                // A length of 0 is drawn too, and a read near the end is cut to what is left. The
                // longest, 8999 bytes, spans several blocks of 4096 numbers at the larger limits.
                const std::size_t length = std::min<std::size_t>(random() % 9000, expected.size() - from);
                std::string piece(length, '\0');
                list.Read(std::int64_t(from), length, piece.data());
                ASSERT_EQ(piece, expected.substr(from, length)) << limit << " at " << from;
            }
        }
    }
}

// How far two texts agree from their starts, and from their ends, `most` at the most.
std::size_t CommonStartOf(const std::string &a, const std::string &b)
{
    const std::size_t length = std::min(a.size(), b.size());
    // This form of std::mismatch has no end for the second range, so the walk must stop at the
    // shorter length.
    return std::size_t(std::mismatch(a.begin(), a.begin() + std::ptrdiff_t(length), b.begin()).first - a.begin());
}

std::size_t CommonEndOf(const std::string &a, const std::string &b, std::size_t most)
{
    const std::size_t length = std::min({a.size(), b.size(), most});
    return std::size_t(std::mismatch(a.rbegin(), a.rbegin() + std::ptrdiff_t(length), b.rbegin()).first - a.rbegin());
}

TEST(PrimeListText, KnowsHowMuchOfATextsStartAndEndAreItsOwnWhateverTheBlockAnEditFallsIn)
{
    std::mt19937 random(11);
    for (const std::uint32_t limit : {std::uint32_t(99991), std::uint32_t(100003), std::uint32_t(1299709)}) {
        const std::string expected = SieveList(limit);
        const PrimeListText list(limit, nullptr, kSmallBlocks);
        const auto length = std::int64_t(expected.size());
        // At the ends, on both sides of a block's edge, and anywhere.
        std::vector<std::size_t> places = {0, 1, expected.size() / 2, expected.size() - 1};
        for (const std::uint32_t block : {3u, 7u}) {
            // The list up to 3 * 4096 - 1 = 12287 is the text of blocks 0 to 2, so its size is the
            // offset where block 3 starts. The byte at edge - 1 is the space closing the block
            // before.
            const std::size_t edge = SieveList(block * std::uint32_t(kSmallBlocks) - 1).size();
            places.insert(places.end(), {edge - 1, edge, edge + 1});
        }
        for (int draw = 0; draw < 20; ++draw)
            places.push_back(random() % expected.size());
        for (const std::size_t at : places) {
            std::string changed = expected;
            changed[at] = 'x';
            std::string inserted = expected;
            inserted.insert(at, "abc");
            std::string removed = expected;
            // Near the end fewer than 5 bytes are left, and erase takes just those.
            removed.erase(at, 5);
            for (const std::string *text : std::initializer_list<const std::string *>{&expected, &changed, &inserted, &removed}) {
                ASSERT_EQ(list.CommonStart(*text), CommonStartOf(*text, expected)) << limit << " at " << at;
                // The second cap leaves out the bytes already matched from the start, so that
                // start and end together never claim a byte of the list twice. For the unchanged
                // text it is 0, and so is the common end.
                for (const std::size_t most : {expected.size(), expected.size() - CommonStartOf(*text, expected), std::size_t(10)})
                    ASSERT_EQ(list.CommonEnd(*text, length, most), CommonEndOf(*text, expected, most)) << limit << " at " << at;
            }
            // A stretch of the list from `at` on, and one ending there.
            const std::string after = changed.substr(at / 2);
            // The text is lined up with the list at offset at / 2. With `at` 10 the piece starts
            // at 5 and agrees for 5 bytes, up to the 'x'.
            ASSERT_EQ(list.CommonStart(after, std::int64_t(at / 2)), CommonStartOf(after, expected.substr(at / 2))) << at;
            const std::string before = changed.substr(0, at + 1).substr(at / 2);
            // The second argument is the list offset just past the text's last byte, hence at + 1.
            ASSERT_EQ(list.CommonEnd(before, std::int64_t(at + 1), before.size()),
                      CommonEndOf(before, expected.substr(0, at + 1), before.size()))
                << at;
        }
        EXPECT_EQ(list.CommonStart(expected + "7 "), expected.size());
        EXPECT_EQ(list.CommonEnd("11 " + expected, length, expected.size()), expected.size());
        EXPECT_EQ(list.CommonStart(""), 0u);
        EXPECT_EQ(list.CommonEnd("", length, 10), 0u);
        EXPECT_EQ(list.CommonStart("13 ", length), 0u) << "nothing of the list is past its end";
    }
}

TEST(PrimeListText, KnowsWhereEachNumberWouldStand)
{
    const std::string expected = SieveList(100003);
    const PrimeListText list(100003, nullptr, kSmallBlocks);
    std::int64_t at = 0;
    // `at` is where the next prime not yet passed starts, which is the answer for each number up
    // to that prime: 0, 1 and 2 give 0, 3 gives 2, 4 and 5 give 4. Numbers past 100003 give the
    // length.
    for (std::uint64_t number = 0; number <= 100010; ++number) {
        const std::string entry = std::to_string(number) + ' ';
        // Once `at` reaches the end, compare sees an empty piece and finds no match; it would
        // throw only past the end.
        const bool prime = expected.compare(std::size_t(at), entry.size(), entry) == 0
                           && (at == 0 || expected[std::size_t(at) - 1] == ' ') && number >= 2;
        ASSERT_EQ(list.OffsetOf(number), at) << number;
        if (prime)
            at += std::int64_t(entry.size());
    }
    EXPECT_EQ(at, list.Length());
}

TEST(PrimeListText, KnowsEachRunOfNumbersOfOneLength)
{
    const std::string expected = SieveList(100003);
    const PrimeListText list(100003, nullptr, kSmallBlocks);
    // Each byte is asked about, spaces and inner digits included, which must give no run. Offset 0
    // gives 4 numbers of one digit, offset 2 gives 3, and offset 8, where 11 starts, gives 21 of
    // two digits.
    for (std::size_t at = 0; at < expected.size(); ++at) {
        const std::optional<base::NumberRun> run = list.NumbersFrom(std::int64_t(at));
        const bool numberStart = at == 0 || expected[at - 1] == ' ';
        ASSERT_EQ(run.has_value(), numberStart) << at;
        if (!run)
            continue;
        const int digits = int(expected.find(' ', at) - at);
        ASSERT_EQ(run->digits, digits) << at;
        // The run ends where the first longer number starts, or at the end.
        std::size_t end = at;
        std::int64_t count = 0;
        while (end < expected.size() && expected.find(' ', end) - end == std::size_t(digits)) {
            end += std::size_t(digits) + 1;
            ++count;
        }
        ASSERT_EQ(run->count, count) << at;
    }
}

TEST(PrimeListText, ACountedListLendsItsCountsToTheNextWhateverItsLength)
{
    // The last block of a list is cut at its limit, so its count may not fit the other list. Block
    // 24 counted to 99991 lacks 100003, which the longer list needs; block 1 counted to 5000 holds
    // 4099, which a list to 4096 must not have.
    for (const auto &[before, after] : {std::pair<std::uint32_t, std::uint32_t>{99991, 1299709}, {1299709, 99991},
                                       {100003, 100003}, {5000, 4096}}) {
        const PrimeListText counted(before, nullptr, kSmallBlocks);
        const PrimeListText list(after, &counted, kSmallBlocks);
        const std::string expected = SieveList(after);
        std::string whole(expected.size(), '\0');
        ASSERT_EQ(list.Length(), std::int64_t(expected.size())) << before << " then " << after;
        list.Read(0, whole.size(), whole.data());
        EXPECT_EQ(whole, expected) << before << " then " << after;
        EXPECT_EQ(list.PrimeCount(), NumbersIn(expected));
    }
}

} // namespace
