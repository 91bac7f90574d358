#pragma once

#include "primes/ListDecimals.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

// The text of the list for one block of numbers, held apart until the blocks before it are
// in the list. Its buffer is kept from one block to the next.
struct TBlockText {
    std::vector<char> Bytes;
    std::size_t Length = 0;

    std::string_view Text() const { return {Bytes.data(), Length}; }

    // Room for `entries` more numbers after the text, with the stores' overrun. The buffer
    // grows during the first list only: blocks hold about as many characters all along, so
    // it grows by a quarter, not double, and each core's buffer kept costs little more than a
    // block.
    char *RoomFor(std::size_t entries)
    {
        const std::size_t needed = Length + entries * TListDecimals::kMaxEntryLength + TListDecimals::kStoreWidth;
        if (Bytes.size() < needed)
            Bytes.resize(std::max(needed, Bytes.size() + Bytes.size() / 4));
        return Bytes.data() + Length;
    }
};
