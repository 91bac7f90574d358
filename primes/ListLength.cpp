#include "primes/ListLength.h"

#include <cmath>

namespace {

// How many primes lie below 10, 100, ..., 10^9.
constexpr std::uint64_t kPrimesBelowPowerOfTen[] = {4, 25, 168, 1229, 9592, 78498, 664579, 5761455, 50847534};

int DecimalDigits(std::uint32_t number)
{
    int digits = 1;
    for (; number >= 10; number /= 10)
        ++digits;
    return digits;
}

// At least the number of primes up to x, for x >= 2.
std::uint64_t PrimeCountBound(std::uint32_t x)
{
    const double n = x;
    const double ln = std::log(n);
    // Dusart (2010), from 355991 on; below it Rosser and Schoenfeld's looser bound.
    const double bound = x >= 355991 ? n / ln * (1 + 1 / ln + 2.51 / (ln * ln)) : 1.25506 * n / ln;
    // One more for the rounding of the logarithm.
    return static_cast<std::uint64_t>(std::ceil(bound)) + 1;
}

} // namespace

std::size_t ListLengthBound(std::uint32_t last)
{
    // If every prime up to `last` had as many digits as `last`, the list would be (digits + 1)
    // characters a prime; each prime below a power of ten under `last` has one digit less.
    const int digits = DecimalDigits(last);
    std::uint64_t length = static_cast<std::uint64_t>(digits + 1) * PrimeCountBound(last);
    for (int power = 1; power < digits; ++power)
        length -= kPrimesBelowPowerOfTen[power - 1];
    return static_cast<std::size_t>(length);
}
