#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <string>

namespace base {

// How much more memory this process can take before something refuses it: the system (what
// it can give without taking from others), the memory cgroups the process lives in, and its
// limit on address space. Under ordinary overcommit an allocation beyond these does not fail:
// the kernel kills the program later instead, so long work asks first.

// The reading of one file, or nothing where it cannot be read.
using ReadTextFile = std::function<std::optional<std::string>(const std::string &path)>;

// The least of what each limit leaves, from /proc and the cgroup file systems as `read` gives
// them, and the address space limit (none: unlimited); nothing when no limit is known.
std::optional<std::uint64_t> MemoryLeft(const ReadTextFile &read, std::optional<std::uint64_t> addressSpaceLimit);

// The same for this process, now.
std::optional<std::uint64_t> MemoryLeftNow();

// Memory refused before it was taken: shown as "Mémoire insuffisante." like any other lack of
// memory, where a lack found by a failed allocation may mean something else (a file that
// cannot be mapped).
class MemoryRefused : public std::bad_alloc {};

// Throws MemoryRefused when `bytes` more cannot be had.
void RefuseUnlessMemoryFor(std::uint64_t bytes);

} // namespace base
