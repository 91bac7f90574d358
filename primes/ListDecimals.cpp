#include "primes/ListDecimals.h"

#include <array>
#include <charconv>
#include <cstring>

namespace {


constexpr int kLowDigitCount = 4;
constexpr std::uint32_t kLowRange = 10000;

// The entries "0000 " to "9999 ", each padded to eight bytes so that one store writes it.
using LowEntry = std::array<char, 8>;
static_assert(base::ListEntryLength(kLowDigitCount) <= std::int64_t(sizeof(LowEntry)));
constexpr std::array<LowEntry, kLowRange> kLowDigits = [] {
    std::array<LowEntry, kLowRange> table{};
    for (std::uint32_t low = 0; low < kLowRange; ++low) {
        LowEntry &entry = table[low];
        for (std::uint32_t digit = kLowDigitCount, rest = low; digit-- > 0; rest /= 10)
            entry[digit] = static_cast<char>('0' + rest % 10);
        entry[kLowDigitCount] = base::kListSeparator;
    }
    return table;
}();

} // namespace

void ListDecimals::SetHigh(std::uint32_t high)
{
    char digits[sizeof highDigits_] = {};
    highLength_ = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, high).ptr - digits);
    std::memcpy(&highDigits_, digits, sizeof highDigits_);
    high_ = high;
}

char *ListDecimals::Write(const std::uint64_t *numbers, std::size_t count, char *out)
{
    // Kept in locals: the text's stores could otherwise change the members, as far as the
    // compiler knows, and it would read them again for every number.
    std::uint32_t high = high_;
    std::uint64_t highDigits = highDigits_;
    std::size_t highLength = highLength_;
    for (std::size_t i = 0; i < count; ++i) {
        const auto n = static_cast<std::uint32_t>(numbers[i]);
        if (n < kLowRange) {
            // No digits above the last four, and those without leading zeros.
            out = std::to_chars(out, out + kLowDigitCount, n).ptr;
            *out++ = base::kListSeparator;
            continue;
        }
        if (n / kLowRange != high) {
            SetHigh(n / kLowRange);
            high = high_;
            highDigits = highDigits_;
            highLength = highLength_;
        }
        std::memcpy(out, &highDigits, sizeof highDigits);
        std::memcpy(out + highLength, kLowDigits[n - high * kLowRange].data(), sizeof(LowEntry));
        out += highLength + std::size_t(base::ListEntryLength(kLowDigitCount));
    }
    return out;
}
