#include "primes/BlockWriter.h"

#include <algorithm>

void TBlockWriter::Write(std::uint64_t first, std::uint64_t last, TBlockText &text)
{
    text.Length = 0;
    // Sieving again from a block's start costs a quarter more than going on. A writing that
    // failed midway leaves nothing to go on from.
    const bool goesOn = first == Next && Next != 0;
    Next = 0;
    if (!goesOn) {
        Primes.jump_to(first, last);
        Primes.generate_next_primes();
        Given = 0;
    }
    for (;;) {
        // The library sieves a segment at a time and hands over its primes as one array.
        const std::uint64_t *primes = Primes.primes_ + Given;
        std::size_t count = Primes.size_ - Given;
        const bool reachesLast = count > 0 && primes[count - 1] >= last;
        if (reachesLast)
            count = static_cast<std::size_t>(std::upper_bound(primes, primes + count, last) - primes);
        char *start = text.RoomFor(count);
        text.Length += static_cast<std::size_t>(Decimals.Write(primes, count, start) - start);
        Given += count;
        if (reachesLast) {
            Next = last + 1;
            return;
        }
        Primes.generate_next_primes();
        Given = 0;
    }
}
