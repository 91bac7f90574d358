/*
 * Produces digits from the last to the first in a local array, then appends them in one go.
 */
#include "primes/DecimalText.h"

void AppendUnsigned(AnsiString &text, std::uint32_t number)
{
    // Ten digits hold the largest value, 4294967295.
    char digits[10];
    char *end = digits + sizeof digits;
    char *first = end;
    // Runs at least once, so zero gives "0".
    do {
        *--first = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    text.append(first, end);
}

void AppendSigned(AnsiString &text, std::int32_t number)
{
    if (number < 0) {
        text.push_back('-');
        // The magnitude of -2147483648 only fits the unsigned type.
        AppendUnsigned(text, 0u - static_cast<std::uint32_t>(number));
    } else {
        AppendUnsigned(text, static_cast<std::uint32_t>(number));
    }
}
