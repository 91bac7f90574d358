#include "ListLength.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kMaxReserved = std::size_t{32} << 20;

std::size_t DecimalDigits(std::uint64_t number)
{
    std::size_t digits = 1;
    while (number >= 10) {
        number /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

std::size_t EstimatedListLength(std::uint32_t limit)
{
    // The last pass may examine up to 6 past the limit; the seed "2 3 5 7 11 13 " is 14 characters.
    const double largest = static_cast<double>(limit) + 6;
    // Rosser and Schoenfeld: fewer than 1.25506 x / ln x primes up to x, for every x > 1.
    const double primes = std::ceil(1.25506 * largest / std::log(largest));
    const double length = 14 + primes * static_cast<double>(DecimalDigits(limit + std::uint64_t{6}) + 1);
    return static_cast<std::size_t>(std::min(length, static_cast<double>(kMaxReserved)));
}
