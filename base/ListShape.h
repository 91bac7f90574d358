#pragma once

#include "base/AnsiString.h"

#include <charconv>
#include <cstddef>
#include <cstdint>

namespace base {

// The shape of a list, the one place it is said: numbers below 2^32, each in decimal without
// grouping or leading zeros and followed by one separator, so that the entry of a number of d
// digits is d + 1 characters long and a run of entries of one length is a grid. The search
// writes it, the pane breaks its lines by it, a loaded text is told by it.
inline constexpr char kListSeparator = ' ';
// The digits of the largest number a list holds.
inline constexpr int kListMaxDigits = 10;

// The characters that one number of `digits` digits and its separator take.
constexpr std::int64_t ListEntryLength(int digits) { return digits + 1; }
inline constexpr std::size_t kListMaxEntryLength = ListEntryLength(kListMaxDigits);

// Whether the character at `at` of a run of entries of `digits` digits each, the first
// starting at 0, is a separator.
constexpr bool IsListSeparatorAt(std::int64_t at, int digits) { return at % ListEntryLength(digits) == digits; }

// The digits of a number, as a list writes it (numbers of more than ten take ten).
constexpr int ListDigitsOf(std::uint64_t number)
{
    int digits = 1;
    for (; number >= 10 && digits < kListMaxDigits; number /= 10)
        ++digits;
    return digits;
}

// Appends the entry of `number`: its digits and the separator.
inline void AppendListEntry(AnsiString &text, std::uint32_t number)
{
    char entry[kListMaxEntryLength];
    char *end = std::to_chars(entry, entry + kListMaxDigits, number).ptr;
    *end++ = kListSeparator;
    text.append(entry, end);
}

} // namespace base
