// MinGW's own reader of the C library's long double (80 bits), where the system's reads only a
// double. The C locale's decimal point is a full stop: Qt sets no other locale on Windows.
#include "platform/LongDoubleText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

std::optional<long double> ReadLongDouble(std::string_view ascii)
{
    const std::string text(ascii);
    char *end = nullptr;
    errno = 0;
    const long double value = __mingw_strtold(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || (errno == ERANGE && std::isinf(value)))
        return std::nullopt;
    return value;
}
