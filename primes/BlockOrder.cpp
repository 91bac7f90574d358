/*
 * Passes one turn counter between threads under a mutex; giving up releases every waiter.
 */
#include "BlockOrder.h"

bool TBlockOrder::WaitForTurn(std::size_t block)
{
    std::unique_lock lock(Mutex);
    TurnChanged.wait(lock, [&] { return Next == block || GivenUp; });
    return !GivenUp;
}

void TBlockOrder::Done(std::size_t block)
{
    {
        const std::lock_guard lock(Mutex);
        Next = block + 1;
    }
    // Waiters may want different blocks, so waking only one might miss the right one.
    TurnChanged.notify_all();
}

void TBlockOrder::GiveUp()
{
    {
        const std::lock_guard lock(Mutex);
        GivenUp = true;
    }
    TurnChanged.notify_all();
}
