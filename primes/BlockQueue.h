#pragma once

#include "base/AnsiString.h"
#include "primes/BlockText.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

// Hands the blocks of one list out to the workers, in order, and puts their texts into the
// list in that order. A worker that finishes a block before its turn leaves the text for
// whichever worker brings the list up to it, and goes on with the next block: no worker
// waits for a slower one while a block buffer is free.
class TBlockQueue {
public:
    TBlockQueue(std::uint64_t blockCount, std::vector<TBlockText> &texts);

    // The next block to write, and a buffer for its text. False when every block is taken
    // or a worker has given up.
    bool Take(std::uint64_t &block, TBlockText *&text);

    // The text of `block` is written: it goes into `list` when the blocks before it are there,
    // together with the blocks after it that are ready by then.
    void Finish(std::uint64_t block, TBlockText &text, AnsiString &list);

    // A worker failed: the list will not be finished, and nobody waits any longer.
    void GiveUp();

private:
    std::mutex Mutex;
    std::condition_variable TextFreed;
    std::uint64_t BlockCount;
    std::uint64_t NextToTake = 0;
    std::uint64_t NextInList = 0;
    bool Appending = false; // a worker is putting texts into the list
    bool GivenUp = false;
    std::vector<TBlockText *> FreeTexts;
    std::vector<std::pair<std::uint64_t, TBlockText *>> Waiting; // written before their turn
};
