#include "DivisorTable.h"
#include "KernelParam.h"
#include "PrimeState.h"
#include "TrialDivision.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr std::uint32_t kSmallTop = 20000;

// A kernel set with a cap on the table: the full cap; a cap of 40 divisors (17 to 95) that
// leaves the rest to exact quotients; no table at all, quotients only.
using TableShape = std::tuple<const TDivisorKernels *, std::size_t>;

class DivisorTableSmallNumbers : public testing::TestWithParam<TableShape> {};

TEST_P(DivisorTableSmallNumbers, AgreesWithTheReferenceForEveryNumber)
{
    const auto [kernels, maxEntries] = GetParam();
    std::vector<bool> reference;
    for (std::uint32_t n = 0; n <= kSmallTop; ++n)
        reference.push_back(HasTrialDivisorReference(n));

    TDivisorTable table(*kernels, maxEntries);
    // Rising, as a search grows its table; then falling, on a table longer than each number needs.
    for (std::uint32_t n = 0; n <= kSmallTop; ++n)
        ASSERT_EQ(table.HasTrialDivisor(n), reference[n]) << "rising, n = " << n;
    for (std::uint32_t n = kSmallTop + 1; n-- > 0;)
        ASSERT_EQ(table.HasTrialDivisor(n), reference[n]) << "falling, n = " << n;
}

INSTANTIATE_TEST_SUITE_P(Kernels, DivisorTableSmallNumbers,
    testing::Combine(testing::ValuesIn(RunnableDivisorKernels()),
                     testing::Values(TDivisorTable::kMaxEntries, std::size_t{40}, std::size_t{0})),
    [](const testing::TestParamInfo<TableShape> &shape) {
        return std::string(std::get<0>(shape.param)->Name) + "_cap" + std::to_string(std::get<1>(shape.param));
    });

struct LargeCase {
    std::uint32_t n;
    bool hasDivisor;
    const char *why;
};

// Numbers whose divisors run past the table's cap (its last divisor is 16777231). The
// reference answers are known: a prime has no divisor, and the others have the one named.
constexpr LargeCase kLargeCases[] = {
    {4294967291u, false, "the largest 32-bit prime"},
    {4294967295u, true, "3 * 5 * 17 * 257 * 65537"},
    {4294049777u, true, "65521 * 65537"},
    {2147483264u, true, "128 * 16777213, a prime within the table"},
    {4294966528u, true, "256 * 16777213"},
    {2147489152u, true, "128 * 16777259, the first prime past the table"},
};

class DivisorTableLargeNumbers : public testing::TestWithParam<const TDivisorKernels *> {};

TEST_P(DivisorTableLargeNumbers, HandsTheDivisorsPastItsCapToQuotients)
{
    TDivisorTable table(*GetParam());
    for (const LargeCase &c : kLargeCases)
        EXPECT_EQ(table.HasTrialDivisor(c.n), c.hasDivisor) << c.n << ": " << c.why;
    EXPECT_LE(table.CapacityBytes(), TDivisorTable::kMaxBytes);
}

INSTANTIATE_TEST_SUITE_P(Kernels, DivisorTableLargeNumbers, testing::ValuesIn(RunnableDivisorKernels()), KernelName);

TEST(DivisorTable, NeverGrowsPastItsCap)
{
    EXPECT_EQ(TDivisorTable::kMaxBytes, std::size_t{64} << 20);

    TDivisorTable reserved;
    reserved.ReserveFor(std::uint64_t{kTopLimit} + 6);
    EXPECT_LE(reserved.CapacityBytes(), TDivisorTable::kMaxBytes);

    // Grown candidate by candidate, doubling its room, yet stopping at the cap.
    TDivisorTable grown(FastestDivisorKernels(), 1000);
    for (std::uint32_t n = 19; n < 64000; n += 6)
        grown.HasTrialDivisor(n);
    EXPECT_LE(grown.CapacityBytes(), 1000 * 2 * sizeof(std::uint32_t));
}

} // namespace
