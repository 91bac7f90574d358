/*
 * Serves stretches of the text that lists the primes up to a limit, each followed by a space,
 * without holding that text. Construction sieves the range in blocks of equal width and keeps how
 * many primes of each digit length a block has; an entry's length follows from its digits, so sums
 * of these counts tell where each block and each length starts. Later calls turn a position into a
 * block through these starts and write that block's text anew. Read goes through a small cache
 * under a mutex, while ReadLong and the comparisons share blocks among threads, each with its own
 * sieve and buffer.
 */
#include "primes/PrimeListText.h"

#include "base/Threads.h"

#include <primesieve.hpp>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {


// Indexed by digit count: entry d less one is the largest number of d digits. The last entry
// serves the ten-digit numbers that a 32-bit limit reaches.
constexpr std::uint64_t kPowersOfTen[] = {1,         10,         100,         1000,         10000,        100000,
                                          1000000,   10000000,   100000000,   1000000000,   10000000000};

// How many primes of each length lie in [first, last].
void CountByLength(std::uint64_t first, std::uint64_t last, std::int64_t *counts)
{
    // Each pass takes the numbers of one length: from 2 to 150 it counts 2 to 9, 10 to 99, then
    // 100 to 150. Counts are added to what the array holds, so the caller clears it first.
    while (first <= last) {
        const int digits = base::ListDigitsOf(first);
        const std::uint64_t end = std::min(last, kPowersOfTen[digits] - 1);
        counts[digits] += std::int64_t(primesieve::count_primes(first, end));
        first = end + 1;
    }
}

// A thread's sieve and block buffer, which serve it from one reading to the next: memory the
// program already has rather than fresh pages each time.
struct BlockTools {
    BlockWriter writer;
    BlockText text;
};

BlockTools &OwnTools()
{
    thread_local BlockTools tools;
    return tools;
}

} // namespace

PrimeListText::PrimeListText(std::uint32_t last, const PrimeListText *counted, std::uint64_t blockWidth)
    : last_(last), width_(blockWidth)
{
    const std::uint64_t blocks = last < 2 ? 0 : std::uint64_t(last) / width_ + 1;
    // counts_[b * (kMaxDigits + 1) + d]: the primes of d digits in block b.
    counts_.assign(blocks * (kMaxDigits + 1), 0);
    std::uint64_t known = 0;
    if (counted && counted->width_ == width_) {
        // A block's counts are reused only if both lists end it at the same number. With a width
        // of 1000, going from a list to 4500 to one to 9000 copies blocks 0 to 3; block 4 stopped
        // at 4500 there but runs to 4999 here, so it is counted again.
        while (known < blocks && known * (kMaxDigits + 1) < counted->counts_.size()
               && counted->BlockLast(known) == BlockLast(known))
            ++known;
        std::copy_n(counted->counts_.begin(), known * (kMaxDigits + 1), counts_.begin());
    }
    // On every core, each worker taking the next group of blocks left (none when the same
    // search runs again).
    const std::uint64_t groups = (blocks - known + kCountedTogether - 1) / kCountedTogether;
    std::atomic<std::uint64_t> next{0};
    if (groups > 0) {
        // Groups are disjoint and a worker adds only to the rows of its own blocks, so counts_
        // needs no lock.
        base::RunOnWorkers(unsigned(std::min<std::uint64_t>(groups, base::CoresGiven())), [&] {
            primesieve::iterator primes;
            for (std::uint64_t group = next++; group < groups; group = next++) {
                const std::uint64_t from = known + group * kCountedTogether;
                CountBlocks(from, std::min(blocks, from + kCountedTogether), primes);
            }
        });
    }
    // One entry more than there are blocks: the last is the length of the whole text. A block
    // without primes has the same start as the next one.
    blockStarts_.assign(1, 0);
    for (std::uint64_t block = 0; block < blocks; ++block) {
        std::int64_t length = 0;
        for (int digits = 1; digits <= kMaxDigits; ++digits) {
            const std::int64_t count = counts_[block * (kMaxDigits + 1) + std::uint64_t(digits)];
            length += count * base::ListEntryLength(digits);
            digitCounts_[std::size_t(digits)] += count;
            primeCount_ += std::uint64_t(count);
        }
        blockStarts_.push_back(blockStarts_.back() + length);
    }
    // Primes in increasing order are also in order of length, so those of d digits form one run of
    // equal entries. In a list past 100, the one-digit run takes 4 * 2 = 8 characters and the
    // two-digit run 21 * 3 = 63.
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        const auto d = std::size_t(digits);
        digitStarts_[d + 1] = digitStarts_[d] + digitCounts_[d] * base::ListEntryLength(digits);
    }
}

// Walks the sieve's arrays of primes and cuts them where a block or a length ends; adding the
// distance between cuts avoids a step for each prime. The range of blocks must not be empty.
void PrimeListText::CountBlocks(std::uint64_t from, std::uint64_t to, primesieve::iterator &primes)
{
    const std::uint64_t last = BlockLast(to - 1);
    primes.jump_to(BlockFirst(from), last);
    std::uint64_t block = from;
    int digits = base::ListDigitsOf(BlockFirst(from));
    // The primes up to `end` are those of this block and this length.
    const auto endOfCount = [&] { return std::min(BlockLast(block), kPowersOfTen[digits] - 1); };
    std::uint64_t end = endOfCount();
    for (;;) {
        primes.generate_next_primes();
        const std::uint64_t *prime = primes.primes_;
        const std::uint64_t *const arrayEnd = prime + primes.size_;
        while (prime < arrayEnd) {
            // The stop given to the sieve is only a hint, so the first prime beyond the last block
            // is what ends the walk.
            if (*prime > last)
                return;
            // The next block, or the next length, or both; a block may hold no prime.
            while (*prime > end) {
                // Both tests must see the same old `end`: with a width of 1000, 999 closes block 0
                // and the three-digit length at once.
                if (end == BlockLast(block))
                    ++block;
                if (end == kPowersOfTen[digits] - 1)
                    ++digits;
                end = endOfCount();
            }
            const std::uint64_t *const after = arrayEnd[-1] <= end ? arrayEnd : std::upper_bound(prime, arrayEnd, end);
            counts_[block * (kMaxDigits + 1) + std::uint64_t(digits)] += after - prime;
            prime = after;
        }
    }
}

std::uint64_t PrimeListText::BlockFirst(std::uint64_t block) const
{
    return std::max<std::uint64_t>(block * width_, 2);
}

std::uint64_t PrimeListText::BlockLast(std::uint64_t block) const
{
    return std::min<std::uint64_t>((block + 1) * width_ - 1, last_);
}

// The caller must hold mutex_, since the cache and writer_ are shared. The reference is good only
// until a later call writes over that buffer.
const BlockText &PrimeListText::CachedText(std::uint64_t block) const
{
    const auto found = std::find_if(cache_.begin(), cache_.end(), [&](const CachedBlock &cached) { return cached.block == block; });
    if (found != cache_.end()) {
        // Moving the list node puts the block first without copying its text, which keeps the
        // cache ordered from latest to oldest read.
        cache_.splice(cache_.begin(), cache_, found);
        return cache_.front().text;
    }
    // The least recently read block's buffer is written over.
    if (cache_.size() < kCachedBlocks)
        cache_.emplace_front();
    else
        cache_.splice(cache_.begin(), cache_, std::prev(cache_.end()));
    CachedBlock &cached = cache_.front();
    cached.block = block;
    writer_.Write(BlockFirst(block), BlockLast(block), cached.text);
    return cached.text;
}

std::uint64_t PrimeListText::BlockAt(std::int64_t at) const
{
    // Finds the last start not above `at`, which passes over blocks without primes: with starts 0,
    // 50, 50, 90, position 50 gives block 2, as block 1 is empty. `at` must be below the text's
    // length, or the result is one past the last block.
    return std::uint64_t(std::upper_bound(blockStarts_.begin(), blockStarts_.end(), at) - blockStarts_.begin() - 1);
}

void PrimeListText::Read(std::int64_t from, std::size_t length, char *out) const
{
    const std::lock_guard lock(mutex_);
    while (length > 0) {
        const std::uint64_t block = BlockAt(from);
        const std::int64_t within = from - blockStarts_[block];
        const std::string_view text = CachedText(block).Text().substr(std::size_t(within));
        const std::size_t taken = std::min(length, text.size());
        std::memcpy(out, text.data(), taken);
        out += taken;
        from += std::int64_t(taken);
        length -= taken;
    }
}

void PrimeListText::ReadLong(std::int64_t from, std::size_t length, char *out) const
{
    if (length == 0)
        return;
    const std::int64_t end = from + std::int64_t(length);
    ForBlocks(BlockAt(from), BlockAt(end - 1), false, [&](std::uint64_t block, std::string_view text) {
        // Blocks fill separate parts of `out`, so workers can copy in any order without a lock.
        const std::int64_t start = std::max(blockStarts_[block], from);
        const std::int64_t stop = std::min(blockStarts_[block + 1], end);
        std::memcpy(out + (start - from), text.data() + (start - blockStarts_[block]), std::size_t(stop - start));
        return true;
    });
}

// Gives where `number` starts, or would start if it is not a prime of the list. For 13, the four
// one-digit primes take 8 characters and 11 takes 3, so the answer is 11. Only the part of one
// block before `number` is sieved.
std::int64_t PrimeListText::OffsetOf(std::uint64_t number) const
{
    if (number > last_)
        return Length();
    const std::uint64_t block = number / width_;
    std::int64_t at = blockStarts_[block];
    if (number > BlockFirst(block)) {
        std::array<std::int64_t, kMaxDigits + 1> before{};
        CountByLength(BlockFirst(block), number - 1, before.data());
        for (int digits = 1; digits <= kMaxDigits; ++digits)
            at += before[std::size_t(digits)] * base::ListEntryLength(digits);
    }
    return at;
}

// `use` runs on several threads at once, so it must guard what it shares. The text it gets lies in
// the thread's own buffer, which the next block overwrites.
template <class Use> void PrimeListText::ForBlocks(std::uint64_t first, std::uint64_t last, bool backwards, Use use) const
{
    const std::uint64_t blocks = last + 1 - first;
    const unsigned workers = unsigned(std::min<std::uint64_t>(blocks, base::CoresGiven()));
    // Each worker takes blocks a few in a row, for which its sieve goes on rather than starting
    // again; as many as leave every worker a share.
    const std::uint64_t inRow = std::clamp<std::uint64_t>(blocks / workers, 1, kCountedTogether);
    std::atomic<std::uint64_t> next{0};
    // Once `use` declined the n-th block in order, none after it is needed; those before still are.
    std::atomic<std::uint64_t> needed{blocks};
    base::RunOnWorkers(workers, [&] {
        auto &[writer, text] = OwnTools();
        for (std::uint64_t row = next.fetch_add(inRow); row < needed; row = next.fetch_add(inRow)) {
            for (std::uint64_t n = row; n < std::min(needed.load(), row + inRow); ++n) {
                const std::uint64_t block = backwards ? last - n : first + n;
                writer.Write(BlockFirst(block), BlockLast(block), text);
                if (use(block, text.Text()))
                    continue;
                // A failed exchange reloads `seen`, so the smallest declined n wins whatever the
                // order of the workers.
                for (std::uint64_t seen = needed; n < seen && !needed.compare_exchange_weak(seen, n);) {
                }
            }
        }
    });
}

std::size_t PrimeListText::CommonStart(std::string_view bytes, std::int64_t from) const
{
    // In this text's positions: `bytes` starts at `from`, and the first difference found so far
    // leaves no block after it to look at.
    const std::int64_t end = std::min<std::int64_t>(Length(), from + std::int64_t(bytes.size()));
    if (from < 0 || end <= from)
        return 0;
    // Starts at `end`, meaning no difference, and only moves down.
    std::atomic<std::int64_t> difference{end};
    ForBlocks(BlockAt(from), BlockAt(end - 1), false, [&](std::uint64_t block, std::string_view text) {
        const std::int64_t start = std::max(blockStarts_[block], from);
        if (start >= difference)
            return false;
        text = text.substr(std::size_t(start - blockStarts_[block]));
        const std::string_view own = bytes.substr(std::size_t(start - from), text.size());
        text = text.substr(0, own.size());
        if (own != text) {
            // For `2 3 5 7 11 14 ` compared from 0, the mismatch is at position 12, the second
            // digit of 13, so 12 characters are common.
            const std::int64_t at = start + (std::mismatch(own.begin(), own.end(), text.begin()).first - own.begin());
            for (std::int64_t seen = difference; at < seen && !difference.compare_exchange_weak(seen, at);) {
            }
        }
        return true;
    });
    return std::size_t(difference.load() - from);
}

std::size_t PrimeListText::CommonEnd(std::string_view bytes, std::int64_t to, std::size_t most) const
{
    // In this text's positions: `bytes` ends at `to`, and the last difference found so far
    // leaves no block before it to look at.
    to = std::min(to, Length());
    // `most` caps the answer, so that a caller can keep this end from overlapping a start it has
    // already matched.
    const std::int64_t start = to - std::min<std::int64_t>({to, std::int64_t(bytes.size()), std::int64_t(most)});
    if (to <= start)
        return 0;
    // Position p of this text is compared with bytes[p - shift]. The shift is negative when
    // `bytes` is longer than the text before `to`.
    const std::int64_t shift = to - std::int64_t(bytes.size());
    // One before `start` stands for no difference: with `to` 14 and `start` 10 it is 9, and the
    // result is 14 - 1 - 9 = 4. A last difference at 11 would leave 2.
    std::atomic<std::int64_t> difference{start - 1};
    ForBlocks(BlockAt(start), BlockAt(to - 1), true, [&](std::uint64_t block, std::string_view text) {
        const std::int64_t end = std::min(blockStarts_[block + 1], to);
        const std::int64_t first = std::max(blockStarts_[block], difference.load() + 1);
        if (end <= first)
            return false;
        text = text.substr(std::size_t(first - blockStarts_[block]), std::size_t(end - first));
        const std::string_view own = bytes.substr(std::size_t(first - shift), text.size());
        if (own != text) {
            const std::int64_t at = end - 1 - (std::mismatch(own.rbegin(), own.rend(), text.rbegin()).first - own.rbegin());
            for (std::int64_t seen = difference; at > seen && !difference.compare_exchange_weak(seen, at);) {
            }
        }
        return true;
    });
    return std::size_t(to - 1 - difference.load());
}

bool PrimeListText::Equals(std::string_view bytes) const
{
    // Comparing lengths first spares the sieving when they differ.
    return std::int64_t(bytes.size()) == Length() && CommonStart(bytes) == bytes.size();
}

std::optional<base::NumberRun> PrimeListText::NumbersFrom(std::int64_t at) const
{
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        const std::int64_t start = digitStarts_[std::size_t(digits)];
        const std::int64_t end = digitStarts_[std::size_t(digits) + 1];
        if (at < start || at >= end)
            continue;
        // Only a position where an entry starts has a run. Two-digit entries start at 8 and take 3
        // characters, so 11 is accepted and 12 is not; if that run ends at 71, (71 - 11) / 3 = 20
        // numbers are left.
        if ((at - start) % base::ListEntryLength(digits) != 0)
            return std::nullopt;
        return base::NumberRun{at, digits, (end - at) / base::ListEntryLength(digits)};
    }
    return std::nullopt;
}
