#include "primes/BlockQueue.h"

#include <algorithm>

TBlockQueue::TBlockQueue(std::uint64_t blockCount, std::vector<TBlockText> &texts) : BlockCount(blockCount)
{
    for (TBlockText &text : texts)
        FreeTexts.push_back(&text);
    Waiting.reserve(texts.size());
}

bool TBlockQueue::Take(std::uint64_t &block, TBlockText *&text)
{
    std::unique_lock lock(Mutex);
    // Blocks are taken in order, each with its buffer: the next block for the list is always
    // being written or waiting, so a buffer comes free.
    TextFreed.wait(lock, [&] { return GivenUp || NextToTake == BlockCount || !FreeTexts.empty(); });
    if (GivenUp || NextToTake == BlockCount)
        return false;
    block = NextToTake++;
    text = FreeTexts.back();
    FreeTexts.pop_back();
    return true;
}

void TBlockQueue::Finish(std::uint64_t block, TBlockText &text, AnsiString &list)
{
    std::unique_lock lock(Mutex);
    Waiting.emplace_back(block, &text);
    if (Appending)
        return; // the worker appending takes this one too when its turn comes
    Appending = true;
    for (;;) {
        const auto next = std::find_if(Waiting.begin(), Waiting.end(),
                                       [&](const auto &waiting) { return waiting.first == NextInList; });
        if (next == Waiting.end())
            break;
        TBlockText *ready = next->second;
        Waiting.erase(next);
        // Only the appending worker touches the list; the others go on meanwhile.
        lock.unlock();
        list.append(ready->Text());
        lock.lock();
        ++NextInList;
        FreeTexts.push_back(ready);
        TextFreed.notify_all();
    }
    Appending = false;
}

void TBlockQueue::GiveUp()
{
    {
        const std::lock_guard lock(Mutex);
        GivenUp = true;
    }
    TextFreed.notify_all();
}
