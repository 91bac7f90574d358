#pragma once

#include <vector>

// Counts the calling process's calls of the given system calls (numbers from <sys/syscall.h>),
// from every thread it has or starts, and makes `times` of them from the `nth` on (1 for the
// first; 0 for none) fail with `error` before the call does anything; the others run as they
// would. For a child process with one thread: it cannot be undone.
void FailNthCall(const std::vector<long> &calls, long nth, int error, long times = 1);

// How many of those calls the process has made so far.
long CallsCounted();

// The system calls a save, a load and the answer to a lease's break make on files and on
// memory.
const std::vector<long> &FileAndMemoryCalls();
