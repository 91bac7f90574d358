#pragma once

#include <functional>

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

} // namespace base
