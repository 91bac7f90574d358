#pragma once

#include "ListDecimals.h"

#include <primesieve/iterator.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

// The text of the list for one block of numbers, written in a buffer of its own so that a
// worker can prepare it while another block goes into the list. The buffer and the sieve
// are kept from one block to the next.
class TBlockText {
public:
    // Writes every prime from `first` to `last`, each followed by one space; `last` is
    // below 2^32.
    void Write(std::uint64_t first, std::uint64_t last);

    std::string_view Text() const { return {Buffer.data(), Length}; }

private:
    void MakeRoomFor(std::size_t entries);

    primesieve::iterator Primes;
    TListDecimals Decimals;
    std::vector<char> Buffer;
    std::size_t Length = 0;
};
