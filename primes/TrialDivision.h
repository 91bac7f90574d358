#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The divisor test shared by the search and the verdict: does 17, or any odd d with
// 19 <= d < n / 16, divide n? (17 is always tried, whatever the bound.)

inline constexpr std::uint32_t kFirstTrialDivisor = 17;

// How many divisors the test tries: the odd d from 17 below max(n / 16, 18).
constexpr std::size_t TrialDivisorCount(std::uint64_t n)
{
    return static_cast<std::size_t>((std::max<std::uint64_t>(n >> 4, 18) - 16) / 2);
}

// The plain form, one hardware division per divisor: the reference that every faster form
// must agree with.
bool HasTrialDivisorReference(std::uint32_t n);

// The same answer for one number, by exact quotients on the fastest kernel this processor
// runs; a search shares a table of inverses instead (DivisorTable.h).
bool HasTrialDivisor(std::uint32_t n);
