#pragma once

#include <sys/types.h>

#include <functional>

// Runs `body` in a child process (a fork of this one), with body's result as its exit code (99
// for an exception). What a killed save leaves, a save by another program, or one made as
// another user is seen from outside, as in life.
pid_t StartChild(const std::function<int()> &body);

// The child's wait status, once it has ended; -1 when there is no such child.
int WaitFor(pid_t child);

inline int StatusOfChild(const std::function<int()> &body)
{
    return WaitFor(StartChild(body));
}

// Whether the status is that of a process that `kill -9` ended.
bool Killed(int status);
