#pragma once

#include "base/ListShape.h"
#include "primes/ListDecimals.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

// The text of the list for one block of numbers, held apart until the blocks before it are
// in the list. Its buffer is kept from one block to the next.
struct BlockText {
    std::vector<char> bytes;
    std::size_t length = 0;

    std::string_view Text() const { return {bytes.data(), length}; }

    // Room for `entries` more numbers after the text, with the stores' overrun. The buffer
    // grows during the first list only: blocks hold about as many characters all along, so
    // it grows by a quarter, not double, and each core's buffer kept costs little more than a
    // block.
    char *RoomFor(std::size_t entries)
    {
        const std::size_t needed = length + entries * base::kListMaxEntryLength + ListDecimals::kStoreWidth;
        if (bytes.size() < needed)
            bytes.resize(std::max(needed, bytes.size() + bytes.size() / 4));
        return bytes.data() + length;
    }
};
