#pragma once

#include "base/AnsiString.h"
#include "primes/BlockText.h"
#include "primes/BlockWriter.h"

#include <cstdint>
#include <vector>

// How a search shares its range out: blocks of `BlockWidth` numbers, taken in order by
// `Workers` threads (the calling thread among them). Tests choose small blocks to cross
// many block ends.
struct TSieveWork {
    std::uint64_t BlockWidth = kDefaultBlockWidth;
    unsigned Workers = DefaultWorkers();

    // About a megabyte of text per block: enough sieving per block to pay for starting the
    // sieve there, and little memory per worker.
    static constexpr std::uint64_t kDefaultBlockWidth = std::uint64_t{1} << 21;
    // Every core, up to four: past that, the copies into the list set the pace.
    static unsigned DefaultWorkers();
};

// Appends to a text every prime of a range, in increasing order, each in decimal followed
// by one space. The primes come from libprimesieve; the blocks are written on every worker
// at once and go into the text in order. The workers' sieves and block buffers are kept
// from one list to the next, so that a list allocates little once the first has run.
class TPrimeListWriter {
public:
    explicit TPrimeListWriter(const TSieveWork &work = {});

    // One blocking call: it returns when the list from `first` to `last` is whole.
    void Append(AnsiString &text, std::uint32_t first, std::uint32_t last);

private:
    TSieveWork Work;
    std::vector<TBlockWriter> Writers; // one for each worker
    std::vector<TBlockText> Texts;     // with several workers, one more: one ahead of its turn goes on
};
