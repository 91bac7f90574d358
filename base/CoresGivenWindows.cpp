// The processors this process may run on, as its affinity mask has them.
#include "base/Threads.h"

#include <windows.h>

#include <bit>
#include <algorithm>
#include <cstdint>
#include <thread>

namespace base {

unsigned CoresGiven()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return unsigned(std::popcount(std::uint64_t(process)));
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace base
