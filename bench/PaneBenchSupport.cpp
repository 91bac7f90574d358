/*
 * The first request for a limit runs the search; later ones reuse its list.
 */
#include "bench/PaneBenchSupport.h"

#include "primes/PrimeState.h"

#include <map>

const base::ListText &ListTo(std::uint32_t limit)
{
    // Map nodes never move, so references returned earlier survive new limits.
    static std::map<std::uint32_t, base::ListText> lists;
    base::ListText &list = lists[limit];
    if (list.empty()) {
        PrimeState primes;
        primes.Limit = limit;
        primes.SearchPrimes();
        list = primes.Results;
    }
    return list;
}
