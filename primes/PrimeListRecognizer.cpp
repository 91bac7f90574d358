#include "primes/PrimeListRecognizer.h"

#include "primes/PrimeListText.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The largest number written near the text's end, which a list edited anywhere else ends at:
// the list the text would be ends there.
std::optional<std::uint32_t> LargestNumberNearTheEnd(std::string_view bytes)
{
    const std::string_view end = bytes.substr(bytes.size() - std::min(bytes.size(), TPrimeListRecognizer::kLastNumberWithin));
    std::optional<std::uint32_t> largest;
    for (std::size_t at = 0; at < end.size();) {
        if (!IsDigit(end[at])) {
            ++at;
            continue;
        }
        std::uint64_t number = 0;
        for (; at < end.size() && IsDigit(end[at]); ++at)
            number = std::min<std::uint64_t>(number * 10 + std::uint64_t(end[at] - '0'), std::uint64_t(1) << 33);
        if (number <= std::numeric_limits<std::uint32_t>::max())
            largest = std::max(largest.value_or(0), std::uint32_t(number));
    }
    return largest;
}

} // namespace

std::vector<base::DescribedStretch> TPrimeListRecognizer::Describe(std::string_view bytes) const
{
    if (bytes.size() < kWorthDescribing || !bytes.starts_with("2 3 5 7 "))
        return {};
    const std::optional<std::uint32_t> last = LargestNumberNearTheEnd(bytes);
    if (!last)
        return {};
    const auto list = std::make_shared<const TPrimeListText>(*last);
    std::size_t start = list->CommonStart(bytes);
    if (start < kWorthDescribing)
        start = 0;
    // The end that follows the start described, in the text and in the list alike.
    const std::size_t end = list->CommonEnd(bytes.substr(start), std::size_t(list->Length()) - start);
    std::vector<base::DescribedStretch> stretches;
    if (start > 0)
        stretches.push_back({list, 0, 0, start});
    if (end >= kWorthDescribing)
        stretches.push_back({list, bytes.size() - end, list->Length() - std::int64_t(end), end});
    return stretches;
}
