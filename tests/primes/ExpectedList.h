#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// The primes up to `top` by the sieve of Eratosthenes, written as the search writes them:
// a list made without the search's code, to compare it with.
inline std::string SieveList(std::uint32_t top)
{
    std::vector<bool> composite(top + std::size_t{1}, false);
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

inline bool EndsWith(const std::string &text, const std::string &ending)
{
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// How many numbers a list holds: one space follows each.
inline std::size_t NumbersIn(const std::string &list)
{
    return static_cast<std::size_t>(std::count(list.begin(), list.end(), ' '));
}
