#include "TrialDivision.h"

#include "DivisorKernels.h"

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
    return FastestDivisorKernels().AnyDivisorByQuotient(n, kFirstTrialDivisor, TrialDivisorCount(n));
}
