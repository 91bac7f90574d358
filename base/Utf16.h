#pragma once

// UTF-16 surrogates: a character outside the Basic Multilingual Plane is a high unit followed
// by a low one, and text is never cut between the two.
namespace base {

constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
constexpr bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }
constexpr bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xE000; }

constexpr char32_t CodePointOf(char16_t high, char16_t low)
{
    return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}
constexpr char16_t HighSurrogateOf(char32_t character) { return char16_t(0xD800 + ((character - 0x10000) >> 10)); }
constexpr char16_t LowSurrogateOf(char32_t character) { return char16_t(0xDC00 + ((character - 0x10000) & 0x3FF)); }

} // namespace base
