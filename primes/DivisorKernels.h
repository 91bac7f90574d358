#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Internal to primes/ and its tests: the divisibility kernels, one set per instruction set.
// Each answers, without a hardware division, whether any of a run of odd divisors divides n.
struct TDivisorKernels {
    const char *Name;

    // Whether one of `count` odd divisors divides n, each given by its inverse modulo 2^32
    // and by (2^32 - 1) / d: d divides n exactly when n times the inverse, modulo 2^32, is
    // at most that threshold (the quotient n / d is the only value of that product that
    // can be so small).
    bool (*AnyDivisorByInverse)(std::uint32_t n, const std::uint32_t *inverses,
                                const std::uint32_t *thresholds, std::size_t count);

    // Whether first, first + 2, ..., first + 2 (count - 1) divides n, for an odd first of at
    // least 17, by exact quotients: below 2^32 every operand is exact in double precision,
    // and a quotient that is not a whole number lies at least 1/d from one, far more than
    // its rounding error, so the rounded quotient is whole exactly when d divides n.
    bool (*AnyDivisorByQuotient)(std::uint32_t n, std::uint32_t first, std::size_t count);
};

// The portable kernels, in plain C++ blocks that the compiler may vectorise; every build has them.
extern const TDivisorKernels kPortableDivisorKernels;

#if defined(QUORVANE_X86_KERNELS)
// Built for x86-64 only, each in a file compiled for its own instruction set: nothing may
// call them before the processor is known to have it.
extern const TDivisorKernels kAvx2DivisorKernels;
extern const TDivisorKernels kAvx512DivisorKernels;
#endif

// Every kernel set that this processor runs, fastest first; the portable set is always last.
const std::vector<const TDivisorKernels *> &RunnableDivisorKernels();

const TDivisorKernels &FastestDivisorKernels();
