// The processors this process may run on, as the scheduler has them for it.
#include "base/Threads.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace base {

unsigned CoresGiven()
{
    cpu_set_t given;
    CPU_ZERO(&given);
    if (sched_getaffinity(0, sizeof given, &given) == 0 && CPU_COUNT(&given) > 0)
        return unsigned(CPU_COUNT(&given));
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace base
