#pragma once

#include <vector>

// Kills the calling process as `kill -9` would, at the moment it next enters one of the given
// system calls (numbers from <sys/syscall.h>), before the call does anything. For a
// single-threaded child process: it cannot be undone.
void KillAtNextCall(const std::vector<long> &calls);
