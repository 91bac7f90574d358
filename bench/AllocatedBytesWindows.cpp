// Windows tells no allocator's count of the bytes in use; the process's private bytes are the
// nearest, and they also count the pages its heap keeps after a free.
#include "bench/PaneBenchSupport.h"

#include <windows.h>

#include <psapi.h>

std::int64_t AllocatedBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS *>(&counters), sizeof counters);
    return std::int64_t(counters.PrivateUsage);
}
