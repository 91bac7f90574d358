/*
 * Fills a reusable buffer with the decimal text of the primes in one range, one sieved segment at
 * a time.
 */
#include "BlockText.h"

#include <algorithm>

void TBlockText::Write(std::uint64_t first, std::uint64_t last)
{
    Length = 0;
    Primes.jump_to(first, last);
    for (;;) {
        // The library sieves a segment at a time and hands over its primes as one array.
        Primes.generate_next_primes();
        const std::uint64_t *primes = Primes.primes_;
        std::size_t count = Primes.size_;
        const bool reachesLast = primes[count - 1] >= last;
        // upper_bound keeps last itself when it is prime: for 11, 13, 17 and last 13, count
        // becomes 2.
        if (reachesLast)
            count = static_cast<std::size_t>(std::upper_bound(primes, primes + count, last) - primes);
        // Must precede Buffer.data() below, since growing may move the buffer.
        MakeRoomFor(count);
        Length = static_cast<std::size_t>(Decimals.Write(primes, count, Buffer.data() + Length) - Buffer.data());
        if (reachesLast)
            return;
    }
}

void TBlockText::MakeRoomFor(std::size_t entries)
{
    const std::size_t needed = Length + entries * TListDecimals::kMaxEntryLength + TListDecimals::kStoreWidth;
    if (Buffer.size() < needed)
        Buffer.resize(std::max(needed, 2 * Buffer.size()));
}
