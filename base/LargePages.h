#pragma once

#include <cstddef>

namespace base {

// Asks the system to back a long stretch of memory (a list, a file's bytes) with 2 MiB pages:
// gigabytes then cost a thousand page faults rather than half a million, which is most of
// their time on machines where each fault is dear. Only the whole large pages inside
// [data, data + size) are advised; only a hint, nothing changes where it is not taken.
constexpr std::size_t kLargePage = std::size_t{2} << 20;
void AdviseLargePages(void *data, std::size_t size);

} // namespace base
