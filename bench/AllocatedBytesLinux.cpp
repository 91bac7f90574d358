/*
 * Sums glibc's heap bytes in use and its separately mapped blocks.
 */
#include "bench/PaneBenchSupport.h"

#include <malloc.h>

std::int64_t AllocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return std::int64_t(info.uordblks + info.hblkhd);
}
