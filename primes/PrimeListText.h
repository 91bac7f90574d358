#pragma once

#include "base/DescribedText.h"
#include "base/ListShape.h"
#include "primes/BlockText.h"
#include "primes/BlockWriter.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

// The list of every prime up to `last`, in the list's shape (base/ListShape.h), described
// rather than held: one counting pass of the sieve gives how many primes every block of
// numbers holds, so its length and where each block's text starts are known at once; a block's
// text is written only when something reads it, into a small cache. The top list costs a few
// megabytes instead of two gigabytes.
class PrimeListText : public base::DescribedText {
public:
    // Counts on every core; `blockWidth` numbers a block (tests choose small blocks). The counts
    // of `counted`, a list counted before in blocks of the same width, stand for the blocks
    // both hold whole: the same search again, or a longer one, counts nothing twice.
    explicit PrimeListText(std::uint32_t last, const PrimeListText *counted = nullptr,
                            std::uint64_t blockWidth = kDefaultBlockWidth);

    std::uint32_t Last() const { return last_; }
    std::uint64_t PrimeCount() const { return primeCount_; }

    std::int64_t Length() const override { return blockStarts_.back(); }
    void Read(std::int64_t from, std::size_t length, char *out) const override;
    // Each block written by a writer of its own, on every core, past the cache.
    void ReadLong(std::int64_t from, std::size_t length, char *out) const override;
    std::optional<base::NumberRun> NumbersFrom(std::int64_t at) const override;

    // Where the first prime from `number` on starts in the text (its length when none).
    std::int64_t OffsetOf(std::uint64_t number) const;

    // Whether `bytes` is this text, byte for byte.
    bool Equals(std::string_view bytes) const;
    // How many of the first bytes of `bytes` are this text's from `from` on, and how many of
    // its last bytes, `most` at the most, are this text's up to `to`: written and compared a
    // block at a time on every core, each with its own writer, none going past the first
    // difference found.
    std::size_t CommonStart(std::string_view bytes, std::int64_t from = 0) const;
    std::size_t CommonEnd(std::string_view bytes, std::int64_t to, std::size_t most) const;

    // About half a megabyte of text a block near the top: each core keeps a block's buffer, and
    // a piece read ahead (8 MB) spans more blocks than there are cores.
    static constexpr std::uint64_t kDefaultBlockWidth = std::uint64_t{1} << 20;

private:
    static constexpr int kMaxDigits = base::kListMaxDigits;
    static constexpr std::size_t kCachedBlocks = 4;

    struct CachedBlock {
        std::uint64_t block;
        BlockText text;
    };

    // Blocks counted by one sieve run: a sieve started again at each block would cost more than
    // the counting (a quarter more at the top).
    static constexpr std::uint64_t kCountedTogether = 32;

    // Counts the primes of blocks [from, to), by length, in one run of `primes`.
    void CountBlocks(std::uint64_t from, std::uint64_t to, primesieve::iterator &primes);
    std::uint64_t BlockFirst(std::uint64_t block) const;
    std::uint64_t BlockLast(std::uint64_t block) const;
    // The text of one block, written into the cache when it is not there; under the lock.
    const BlockText &CachedText(std::uint64_t block) const;
    // The block whose text holds position `at`.
    std::uint64_t BlockAt(std::int64_t at) const;
    // Has `use` see the text of blocks `first` to `last`, on every core, from the first on or
    // from the last back, until it returns false.
    template <class Use> void ForBlocks(std::uint64_t first, std::uint64_t last, bool backwards, Use use) const;

    std::uint32_t last_;
    std::uint64_t width_;
    std::uint64_t primeCount_ = 0;
    std::vector<std::int64_t> counts_;                        // of each length, block after block
    std::vector<std::int64_t> blockStarts_;                   // where each block's text starts; the length last
    std::array<std::int64_t, kMaxDigits + 2> digitStarts_{};  // where the numbers of each length start
    std::array<std::int64_t, kMaxDigits + 1> digitCounts_{};  // how many numbers of each length

    mutable std::mutex mutex_;
    mutable BlockWriter writer_;
    mutable std::list<CachedBlock> cache_; // most recently read first
};
