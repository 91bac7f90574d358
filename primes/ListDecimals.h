#pragma once

#include "base/ListShape.h"

#include <cstddef>
#include <cstdint>

// Writes the numbers of the list in its shape (base/ListShape.h) at the speed of memory.
// Consecutive primes share their leading digits: the digits above the last four are worked out
// once for each run of ten thousand numbers, and the last four with their separator come from
// a table.
class ListDecimals {
public:
    // Writing one number stores up to this many bytes from where it starts, past the end
    // of its text: the buffer needs this room after the last entry's start.
    static constexpr std::size_t kStoreWidth = 16;

    // Writes the `count` numbers from `out` on and returns the end of their text. Each
    // number is below 2^32.
    char *Write(const std::uint64_t *numbers, std::size_t count, char *out);

private:
    void SetHigh(std::uint32_t high);

    std::uint32_t high_ = UINT32_MAX; // the number / 10000 whose digits are below
    std::uint64_t highDigits_ = 0;    // its digits, stored at once as eight bytes
    std::size_t highLength_ = 0;
};
