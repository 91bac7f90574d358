#include "primes/BlockWriter.h"

#include <algorithm>

void BlockWriter::Write(std::uint64_t first, std::uint64_t last, BlockText &text)
{
    text.length = 0;
    // Sieving again from a block's start costs a quarter more than going on. A writing that
    // failed midway leaves nothing to go on from.
    const bool goesOn = first == next_ && next_ != 0;
    next_ = 0;
    if (!goesOn) {
        primes_.jump_to(first, last);
        primes_.generate_next_primes();
        given_ = 0;
    }
    for (;;) {
        // The library sieves a segment at a time and hands over its primes as one array.
        const std::uint64_t *primes = primes_.primes_ + given_;
        std::size_t count = primes_.size_ - given_;
        const bool reachesLast = count > 0 && primes[count - 1] >= last;
        if (reachesLast)
            count = static_cast<std::size_t>(std::upper_bound(primes, primes + count, last) - primes);
        char *start = text.RoomFor(count);
        text.length += static_cast<std::size_t>(decimals_.Write(primes, count, start) - start);
        given_ += count;
        if (reachesLast) {
            next_ = last + 1;
            return;
        }
        primes_.generate_next_primes();
        given_ = 0;
    }
}
