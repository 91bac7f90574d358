/*
 * Answers the divisor test in two ways: by walking odd divisors, or by walking a table of primes
 * sieved once, on first use.
 */
#include "primes/TrialDivision.h"

#include <primesieve.hpp>

#include <vector>

namespace {

// The primes from 17 to 65521: every composite below 2^32 has a prime factor up to 65535.
const std::vector<std::uint32_t> &TrialPrimes()
{
    static const std::vector<std::uint32_t> primes = [] {
        std::vector<std::uint32_t> found;
        primesieve::generate_primes(17, 65535, &found);
        return found;
    }();
    return primes;
}

} // namespace

bool HasTrialDivisorReference(std::uint32_t n)
{
    const std::uint32_t bound = n >> 4;
    std::uint32_t divisor = 17;
    for (;;) {
        if (n % divisor == 0)
            return true;
        divisor += 2;
        if (divisor >= bound)
            return false;
    }
}

bool HasTrialDivisor(std::uint32_t n)
{
    for (const std::uint32_t prime : TrialPrimes()) {
        // A composite n has a prime factor no larger than its square root, so the walk can stop
        // here: 323 falls to 17, while 353 stops at 19, as 361 exceeds it.
        if (std::uint64_t{prime} * prime > n)
            return false;
        if (n % prime == 0)
            return true;
    }
    return false;
}
