#pragma once

#include "primes/BlockText.h"
#include "primes/ListDecimals.h"

#include <primesieve/iterator.hpp>

#include <cstdint>

// One worker's tools: a sieve, and the decimal writer. The sieve goes on from one block to
// the one right after it, and starts again at any other.
class TBlockWriter {
public:
    // Writes into `text` every prime from `first` to `last`, each followed by one space;
    // `last` is below 2^32.
    void Write(std::uint64_t first, std::uint64_t last, TBlockText &text);

private:
    primesieve::iterator Primes;
    TListDecimals Decimals;
    std::uint64_t Next = 0;     // the first number the sieve has not given yet
    std::size_t Given = 0;      // of the sieve's primes at hand, those already written
};
