#pragma once

#include <cstdint>

// The divisor test shared by the search and the verdict: does 17, or any odd d with
// 19 <= d < n / 16, divide n? (17 is always tried, whatever the bound.)
//
// This is the plain form, one hardware division per divisor: it is the reference that
// every faster form must agree with.
bool HasTrialDivisorReference(std::uint32_t n);

// The same answer, by the fastest form available; what the search and the verdict call.
bool HasTrialDivisor(std::uint32_t n);
