#pragma once

#include "primes/BlockText.h"
#include "primes/ListDecimals.h"

#include <primesieve/iterator.hpp>

#include <cstdint>

// One worker's tools: a sieve, and the decimal writer. The sieve goes on from one block to
// the one right after it, and starts again at any other.
class BlockWriter {
public:
    // Writes into `text` every prime from `first` to `last`, as entries of the list;
    // `last` is below 2^32.
    void Write(std::uint64_t first, std::uint64_t last, BlockText &text);

private:
    primesieve::iterator primes_;
    ListDecimals decimals_;
    std::uint64_t next_ = 0;    // the first number the sieve has not given yet
    std::size_t given_ = 0;     // of the sieve's primes at hand, those already written
};
