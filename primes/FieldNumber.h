#pragma once

#include <cstdint>

// A numeric field's value as the program keeps it: truncated toward zero to a 64-bit
// integer, of which only the low 32 bits are kept. The caller guarantees that the value
// fits a signed 64-bit integer (the fields' bounds and the verdict's refusals do).
inline std::uint32_t NumberFromField(long double value)
{
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
}
