// PrefetchVirtualMemory is Windows 8's; Qt 6 needs Windows 10.
#define _WIN32_WINNT 0x0A00
#include "base/ReadSoon.h"

#include <windows.h>

namespace base {

void ReadSoon(std::string_view bytes)
{
    if (bytes.empty())
        return;
    WIN32_MEMORY_RANGE_ENTRY range{const_cast<char *>(bytes.data()), bytes.size()};
    // Advice only: a failure changes nothing.
    PrefetchVirtualMemory(GetCurrentProcess(), 1, &range, 0);
}

} // namespace base
