#pragma once

#include <functional>
#include <future>
#include <thread>

// Every thread the program starts is started here, in one of three ways; THREADS.md (beside
// this file) lists each, what it owns and how it hands its results over.
namespace base {

// The processors this process may run on (taskset, a cgroup's set of them): the most threads
// that work on at once.
unsigned CoresGiven();

// The program's workers: one for each core it is given beside the calling thread, started
// when first asked for and kept, so that work that grows with the list (counting its primes,
// making its text, comparing a loaded file with it) is spread over every core without
// starting threads each time, and what a worker keeps from one job to the next (its sieve,
// its buffer: thread_local) is memory the program already has, not fresh pages.
//
// Runs `job` on up to `count` threads at once, the calling one among them, and returns once
// each has returned; each takes its share itself (from a counter of its own). A copy that no
// worker started before the caller's own returned is not run: a call made from a worker, or
// while every worker is busy, waits for none to come free, and where no thread can be had the
// calling thread does it all. The first exception a copy threw is thrown here.
void RunOnWorkers(unsigned count, const std::function<void()> &job);

// A thread of its own beside the caller's, for work that goes on while the caller does other
// things (a long work while the window answers, text made ahead of the walk that reads it):
// joined when the object goes, so that nothing it uses is gone before it ends.
class Thread {
public:
    Thread() = default;
    explicit Thread(std::function<void()> run) : thread_(std::move(run)) {}
    // Waits for the thread to end (again: nothing).
    void Join()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::jthread thread_;
};

// What `make` makes, made on a thread of its own: a request that can wait for it (another
// program's for a copy) takes it once it is there. The thread is joined with the last future.
template <class Make> auto MadeAside(Make make)
{
    return std::async(std::launch::async, std::move(make)).share();
}

// A thread that serves for as long as the program runs (the answer to a lease's break, which
// may come at any moment): started once, never joined.
void StartForTheProgram(std::function<void()> run);

} // namespace base
