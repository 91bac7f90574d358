#pragma once

#include "primes/BlockText.h"
#include "primes/ListDecimals.h"

#include <primesieve/iterator.hpp>

#include <cstdint>

// One worker's tools: a sieve, restarted at each block it takes, and the decimal writer.
class TBlockWriter {
public:
    // Writes into `text` every prime from `first` to `last`, each followed by one space;
    // `last` is below 2^32.
    void Write(std::uint64_t first, std::uint64_t last, TBlockText &text);

private:
    primesieve::iterator Primes;
    TListDecimals Decimals;
};
