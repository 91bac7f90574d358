#include "primes/BlockWriter.h"

#include <algorithm>

void TBlockWriter::Write(std::uint64_t first, std::uint64_t last, TBlockText &text)
{
    text.Length = 0;
    Primes.jump_to(first, last);
    for (;;) {
        // The library sieves a segment at a time and hands over its primes as one array.
        Primes.generate_next_primes();
        const std::uint64_t *primes = Primes.primes_;
        std::size_t count = Primes.size_;
        const bool reachesLast = primes[count - 1] >= last;
        if (reachesLast)
            count = static_cast<std::size_t>(std::upper_bound(primes, primes + count, last) - primes);
        char *start = text.RoomFor(count);
        text.Length += static_cast<std::size_t>(Decimals.Write(primes, count, start) - start);
        if (reachesLast)
            return;
    }
}
