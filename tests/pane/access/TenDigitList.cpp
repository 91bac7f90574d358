/*
 * Computes any stretch of the list from its position alone, as each number takes eleven
 * characters, and wraps such a list in a document.
 */
#include "tests/pane/access/TenDigitList.h"

#include "pane/store/DocumentBuilder.h"

#include <memory>

namespace access_tests {

void TenDigitList::Read(std::int64_t from, std::size_t length, char *out) const
{
    for (std::size_t i = 0; i < length; ++i) {
        const std::int64_t at = from + std::int64_t(i);
        // Position 20 has place 9 in 1000000001: no division, so '1'. Position 21 has place 10,
        // the space.
        const int place = int(at % 11);
        std::int64_t number = kFirst + at / 11;
        for (int digit = place; digit < 9; ++digit)
            number /= 10;
        out[i] = place == 10 ? ' ' : char('0' + number % 10);
    }
}

std::optional<base::NumberRun> TenDigitList::NumbersFrom(std::int64_t at) const
{
    // A run starts only at a number's first digit: with five numbers, 22 gives the three left.
    if (at % 11 != 0 || at >= Length())
        return std::nullopt;
    return base::NumberRun{at, 10, count_ - at / 11};
}

pane::store::Document TenDigitDocument(std::int64_t count)
{
    pane::store::DocumentBuilder builder;
    builder.AppendDescribed(std::make_shared<TenDigitList>(count), pane::store::FormatTable::kPaneFormat);
    return builder.Finish();
}

} // namespace access_tests
