#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The primes up to `top` by the sieve of Eratosthenes, written as the search writes them.
// It equals the search's list: every composite that reaches the divisor loop has a factor
// from 17 below n / 16, and every prime from 19 on has none.
inline std::string SieveList(std::uint32_t top)
{
    std::vector<bool> composite(top + 1, false);
    std::string list;
    for (std::uint32_t n = 2; n <= top; ++n) {
        if (composite[n])
            continue;
        list += std::to_string(n) + ' ';
        for (std::uint64_t m = std::uint64_t{n} * n; m <= top; m += n)
            composite[m] = true;
    }
    return list;
}

// The second number of the search's last pass for a limit of at least 17: the pass starts at
// the largest number up to the limit that leaves 5 on division by 6.
inline std::uint32_t LastExamined(std::uint32_t limit)
{
    return limit - (limit + 1) % 6 + 6;
}
