#include "primes/ListDecimals.h"

#include <array>
#include <charconv>
#include <cstring>

namespace {

constexpr std::uint32_t kLowRange = 10000;

// "0000 " to "9999 ", each padded to eight bytes so that one store writes it.
using LowEntry = std::array<char, 8>;
constexpr std::array<LowEntry, kLowRange> kLowDigits = [] {
    std::array<LowEntry, kLowRange> table{};
    for (std::uint32_t low = 0; low < kLowRange; ++low) {
        LowEntry &entry = table[low];
        for (std::uint32_t digit = 4, rest = low; digit-- > 0; rest /= 10)
            entry[digit] = static_cast<char>('0' + rest % 10);
        entry[4] = ' ';
    }
    return table;
}();

} // namespace

void TListDecimals::SetHigh(std::uint32_t high)
{
    char digits[sizeof HighDigits] = {};
    HighLength = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, high).ptr - digits);
    std::memcpy(&HighDigits, digits, sizeof HighDigits);
    High = high;
}

char *TListDecimals::Write(const std::uint64_t *numbers, std::size_t count, char *out)
{
    // Kept in locals: the text's stores could otherwise change the members, as far as the
    // compiler knows, and it would read them again for every number.
    std::uint32_t high = High;
    std::uint64_t highDigits = HighDigits;
    std::size_t highLength = HighLength;
    for (std::size_t i = 0; i < count; ++i) {
        const auto n = static_cast<std::uint32_t>(numbers[i]);
        if (n < kLowRange) {
            // No digits above the last four, and those without leading zeros.
            out = std::to_chars(out, out + 4, n).ptr;
            *out++ = ' ';
            continue;
        }
        if (n / kLowRange != high) {
            SetHigh(n / kLowRange);
            high = High;
            highDigits = HighDigits;
            highLength = HighLength;
        }
        std::memcpy(out, &highDigits, sizeof highDigits);
        std::memcpy(out + highLength, kLowDigits[n - high * kLowRange].data(), sizeof(LowEntry));
        out += highLength + 5;
    }
    return out;
}
