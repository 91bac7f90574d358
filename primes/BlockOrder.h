#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

// Lets the workers of a search put their blocks into the list one at a time, in the
// blocks' order, whichever finishes first.
class TBlockOrder {
public:
    // Waits until every block before `block` is in the list. False when a worker has given
    // up: the list will not be finished.
    bool WaitForTurn(std::size_t block);

    // `block` is in the list: the next one may go.
    void Done(std::size_t block);

    // A worker failed: nobody waits for its blocks any longer.
    void GiveUp();

private:
    std::mutex Mutex;
    std::condition_variable TurnChanged;
    std::size_t Next = 0;
    bool GivenUp = false;
};
