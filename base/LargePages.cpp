/*
 * On Linux, narrows a range to large-page boundaries for madvise, whose result is ignored;
 * elsewhere does nothing.
 */
#include "base/LargePages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace base {

void AdviseLargePages([[maybe_unused]] void *data, [[maybe_unused]] std::size_t size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const auto address = reinterpret_cast<std::uintptr_t>(data);
    const auto begin = (address + kLargePage - 1) & ~(kLargePage - 1);
    const auto end = (address + size) & ~(kLargePage - 1);
    // With no whole large page inside, begin can pass end and the unsigned difference would wrap.
    if (begin < end)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

} // namespace base
