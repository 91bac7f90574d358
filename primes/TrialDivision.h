#pragma once

#include <cstdint>

// The divisor test of the walk and of the verdict as first written: does 17, or any odd d
// with 19 <= d < n / 16, divide n? (17 is always tried, whatever the bound.) One hardware
// division per divisor, about n / 32 of them for a prime: the reference that the fast
// forms are checked against.
bool HasTrialDivisorReference(std::uint32_t n);

// The same answer for every n from 18 on without a prime factor up to 13, which is every n
// that reaches the test: such an n is composite exactly when a prime from 17 up to its
// square root divides it, and only those primes are tried, a few thousand at most.
bool HasTrialDivisor(std::uint32_t n);
