/*
 * Accepts a number only if from_chars consumes the whole text.
 */
#include "platform/LongDoubleText.h"

#include <charconv>

std::optional<long double> ReadLongDouble(std::string_view ascii)
{
    long double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // For "1.5x" reading stops at the x, so nothing is returned.
    if (error != std::errc() || end != ascii.data() + ascii.size())
        return std::nullopt;
    return value;
}
