/*
 * Checks the two conversions between numbers and text: appending decimal text to a string that may
 * already hold some, and narrowing a long double field to 32 bits.
 */
#include "primes/DecimalText.h"
#include "primes/FieldNumber.h"

#include <gtest/gtest.h>

namespace {

TEST(DecimalText, WritesWithoutGroupingOrLeadingZeros)
{
    for (auto [number, text] : {std::pair<std::uint32_t, const char *>{0, "0"}, {7, "7"}, {10, "10"}, {4294967295u, "4294967295"}}) {
        AnsiString out = "a";
        AppendUnsigned(out, number);
        EXPECT_EQ(out, std::string("a") + text);
    }
    // INT32_MIN has no positive counterpart in 32 bits, so a writer that merely negated the number
    // would overflow on it.
    for (auto [number, text] : {std::pair<std::int32_t, const char *>{0, "0"}, {-1, "-1"}, {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"}}) {
        AnsiString out;
        AppendSigned(out, number);
        EXPECT_EQ(out, text);
    }
}

TEST(NumberFromField, TruncatesTowardZeroAndKeepsTheLow32Bits)
{
    EXPECT_EQ(NumberFromField(7.9L), 7u);
    EXPECT_EQ(NumberFromField(-1.5L), 0xFFFFFFFFu);
    EXPECT_EQ(NumberFromField(-0.5L), 0u);
    EXPECT_EQ(NumberFromField(4294967290.0L), 4294967290u);
    // Values past 32 bits wrap instead of saturating: 2^32 + 20 leaves 20.
    EXPECT_EQ(NumberFromField(4294967296.0L + 20), 20u);
}

} // namespace
