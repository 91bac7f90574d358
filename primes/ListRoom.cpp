#include "ListRoom.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

// Asks the system to back a long list with 2 MiB pages: a list of gigabytes then costs a
// thousand page faults rather than half a million, which is most of its time on machines
// where each fault is dear. Only a hint: nothing changes where it is not taken.
void AdviseLargePages([[maybe_unused]] char *data, [[maybe_unused]] std::size_t size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kLargePage - 1);
    if (begin < end)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

} // namespace

void PrepareListRoom(AnsiString &text, std::size_t length)
{
    text.clear();
    const std::size_t capacity = text.capacity();
    if (capacity >= length && capacity - length <= length / 64)
        return;
    AnsiString().swap(text);
    text.reserve(length);
    AdviseLargePages(text.data(), text.capacity());
}
