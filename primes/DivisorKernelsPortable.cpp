#include "DivisorKernels.h"

namespace {

// Whether divides(i) is 1 for some i < count. The divisors go in fixed blocks with no exit
// inside a block, so that the compiler can run a block in vector lanes; the exit is taken
// between blocks.
template <typename Divides>
bool AnyInBlocks(std::size_t count, Divides divides)
{
    constexpr std::size_t kBlock = 16;
    std::size_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        std::uint32_t found = 0;
        for (std::size_t lane = 0; lane < kBlock; ++lane)
            found |= divides(i + lane);
        if (found)
            return true;
    }
    for (; i < count; ++i) {
        if (divides(i))
            return true;
    }
    return false;
}

bool AnyDivisorByInverse(std::uint32_t n, const std::uint32_t *inverses, const std::uint32_t *thresholds,
                         std::size_t count)
{
    return AnyInBlocks(count, [=](std::size_t i) -> std::uint32_t {
        return static_cast<std::uint32_t>(n * inverses[i]) <= thresholds[i];
    });
}

bool AnyDivisorByQuotient(std::uint32_t n, std::uint32_t first, std::size_t count)
{
    const double dividend = n;
    const double firstDivisor = first;
    return AnyInBlocks(count, [=](std::size_t i) -> std::uint32_t {
        const double quotient = dividend / (firstDivisor + 2 * static_cast<double>(i));
        // The quotient is below 2^31 since the divisor is at least 17.
        return static_cast<double>(static_cast<std::int32_t>(quotient)) == quotient;
    });
}

} // namespace

const TDivisorKernels kPortableDivisorKernels = {"portable", AnyDivisorByInverse, AnyDivisorByQuotient};
