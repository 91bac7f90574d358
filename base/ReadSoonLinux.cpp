#include "base/ReadSoon.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace base {

namespace {

// Whether the page at `page` is in memory: a stretch whose first and last pages are is taken
// to be all there (a file read before), and asking for it again would cost a look at each of
// its pages for nothing.
bool InMemory(std::uintptr_t page, std::uintptr_t pageSize)
{
    unsigned char resident = 0;
    return mincore(reinterpret_cast<void *>(page), pageSize, &resident) == 0 && (resident & 1) != 0;
}

} // namespace

void ReadSoon(std::string_view bytes)
{
    if (bytes.empty())
        return;
    static const auto pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(bytes.data()) & ~(pageSize - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(bytes.data()) + bytes.size();
    if (InMemory(start, pageSize) && InMemory((end - 1) & ~(pageSize - 1), pageSize))
        return;
    // Advice only: bytes that are no file's, or a failure, change nothing.
    madvise(reinterpret_cast<void *>(start), end - start, MADV_WILLNEED);
}

} // namespace base
