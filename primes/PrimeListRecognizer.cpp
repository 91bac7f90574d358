#include "primes/PrimeListRecognizer.h"

#include "primes/PrimeListText.h"

#include <charconv>
#include <cstdint>

std::shared_ptr<const base::DescribedText> TPrimeListRecognizer::Describe(std::string_view bytes) const
{
    if (bytes.size() < kWorthDescribing || !bytes.starts_with("2 3 5 7 ") || !bytes.ends_with(' '))
        return nullptr;
    // The list it would be ends at its last number; the whole text must then be that list.
    const std::string_view numbers = bytes.substr(0, bytes.size() - 1);
    const std::string_view lastNumber = numbers.substr(numbers.rfind(' ') + 1);
    std::uint32_t last = 0;
    const auto [end, error] = std::from_chars(lastNumber.data(), lastNumber.data() + lastNumber.size(), last);
    if (error != std::errc() || end != lastNumber.data() + lastNumber.size())
        return nullptr;
    auto list = std::make_shared<const TPrimeListText>(last);
    if (!list->Equals(bytes))
        return nullptr;
    return list;
}
