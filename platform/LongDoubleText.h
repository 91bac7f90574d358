#pragma once

#include <optional>
#include <string_view>

// A number in the form "[-]digits[.digits][e[-]digits]" read at the full precision of a long
// double, whatever the locale; nothing where the whole text is no such number or lies beyond a
// long double's range. Each system's own reader (LongDoubleTextLinux.cpp,
// LongDoubleTextWindows.cpp): the C++ library reads a long double as a double on Windows.
std::optional<long double> ReadLongDouble(std::string_view ascii);
