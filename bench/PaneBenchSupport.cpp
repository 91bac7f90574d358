#include "bench/PaneBenchSupport.h"

#include "primes/PrimeState.h"

#include <map>

#include <malloc.h>

const std::string &ListTo(std::uint32_t limit)
{
    static std::map<std::uint32_t, std::string> lists;
    std::string &list = lists[limit];
    if (list.empty()) {
        TPrimeState primes;
        primes.Limit = limit;
        primes.SearchPrimes();
        list = primes.Results.Text();
    }
    return list;
}

std::int64_t AllocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return std::int64_t(info.uordblks + info.hblkhd);
}
