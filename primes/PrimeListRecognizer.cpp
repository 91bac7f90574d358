#include "primes/PrimeListRecognizer.h"

#include "base/ListShape.h"
#include "primes/PrimeListText.h"

#include <primesieve.hpp>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number written in a text, and where its digits are.
struct WrittenNumber {
    std::uint32_t value = 0;
    std::size_t at = 0;
    std::size_t end = 0;
};

// The numbers of `bytes[from, to)` that fit in 32 bits, to `use`, first to last.
template <class Use> void ForEachNumber(std::string_view bytes, std::size_t from, std::size_t to, Use use)
{
    for (std::size_t at = from; at < to;) {
        if (!IsDigit(bytes[at])) {
            ++at;
            continue;
        }
        const std::size_t start = at;
        std::uint64_t number = 0;
        for (; at < bytes.size() && IsDigit(bytes[at]); ++at)
            number = std::min<std::uint64_t>(number * 10 + std::uint64_t(bytes[at] - '0'), std::uint64_t(1) << 33);
        if ((start == 0 || !IsDigit(bytes[start - 1])) && number <= std::numeric_limits<std::uint32_t>::max()) {
            if (!use(WrittenNumber{std::uint32_t(number), start, at}))
                return;
        }
    }
}

// Whether `numbers` are primes that follow each other: the cheap look that keeps a text of
// numbers that is no list from costing a comparison.
bool ConsecutivePrimes(const std::vector<WrittenNumber> &numbers)
{
    if (numbers.size() < 2)
        return false;
    primesieve::iterator primes(numbers.front().value);
    return std::all_of(numbers.begin(), numbers.end(), [&](const WrittenNumber &number) { return primes.next_prime() == number.value; });
}

// The first numbers near the text's start, where a stretch of the list would start: the first
// number, or the second when the text starts inside the first (a list broken in the middle of a
// number).
std::optional<WrittenNumber> ListStart(std::string_view bytes)
{
    std::vector<WrittenNumber> first;
    ForEachNumber(bytes, 0, std::min(bytes.size(), PrimeListRecognizer::kNumberWithin), [&](const WrittenNumber &number) {
        first.push_back(number);
        return first.size() < 4;
    });
    for (std::size_t skipped = 0; skipped < 2 && first.size() >= skipped + 3; ++skipped) {
        if (ConsecutivePrimes({first.begin() + std::ptrdiff_t(skipped), first.begin() + std::ptrdiff_t(skipped) + 3}))
            return first[skipped];
    }
    return std::nullopt;
}

// The largest number near the text's end, which the list the text would be reaches whatever
// was edited elsewhere, and whether the number before it is the prime before it, so that the
// list ends there.
struct ListEnd {
    std::optional<WrittenNumber> largest;
    bool endsThere = false;
};

ListEnd ListEndOf(std::string_view bytes)
{
    std::vector<WrittenNumber> largest;   // and the number before it
    std::optional<WrittenNumber> previous;
    ForEachNumber(bytes, bytes.size() - std::min(bytes.size(), PrimeListRecognizer::kNumberWithin), bytes.size(),
                  [&](const WrittenNumber &number) {
                      if (previous && (largest.empty() || number.value >= largest.back().value))
                          largest = {*previous, number};
                      previous = number;
                      return true;
                  });
    if (largest.empty())
        return {previous, false};
    return {largest.back(), ConsecutivePrimes(largest)};
}

// How many of the last bytes of `before` are the list's own just before `listAt`.
std::size_t LeadOfTheList(const PrimeListText &list, std::string_view before, std::int64_t listAt)
{
    // A number cut and its space at the most.
    const auto most = std::size_t(std::min<std::int64_t>(std::int64_t(std::min<std::size_t>(before.size(), 16)), listAt));
    std::string own(most, '\0');
    list.Read(listAt - std::int64_t(most), most, own.data());
    std::size_t lead = 0;
    while (lead < most && before[before.size() - 1 - lead] == own[most - 1 - lead])
        ++lead;
    return lead;
}

} // namespace

std::shared_ptr<const PrimeListText> PrimeListRecognizer::ListTo(std::uint32_t last) const
{
    const std::lock_guard lock(mutex_);
    if (!list_ || list_->Last() < last)
        list_ = std::make_shared<const PrimeListText>(last, list_.get());
    return list_;
}

std::vector<base::DescribedStretch> PrimeListRecognizer::Describe(std::string_view bytes) const
{
    std::vector<base::DescribedStretch> stretches;
    DescribeWithin(bytes, 0, kMostEdits, stretches);
    return stretches;
}

void PrimeListRecognizer::DescribeWithin(std::string_view bytes, std::size_t at, int edits,
                                          std::vector<base::DescribedStretch> &stretches) const
{
    if (bytes.size() < kWorthDescribing || edits == 0)
        return;
    const std::optional<WrittenNumber> first = ListStart(bytes);
    const auto [largest, endsThere] = ListEndOf(bytes);
    if (!largest || (!first && !endsThere))
        return;
    const std::shared_ptr<const PrimeListText> list = ListTo(std::max(first ? first->value : 0, largest->value));
    // The text's start where the list has its first number, and its end where the list has its
    // largest; what comes between is compared.
    std::size_t start = 0;        // where in the text the start described ends
    std::int64_t described = 0;   // and in the list
    if (first) {
        // From the first number on, and the bytes before it that are the list's too (the end of
        // a number cut, a space): any others are an edit.
        const std::int64_t listAt = list->OffsetOf(first->value);
        const std::size_t lead = LeadOfTheList(*list, bytes.substr(0, first->at), listAt);
        const std::size_t length = lead + list->CommonStart(bytes.substr(first->at), listAt);
        if (length >= kWorthDescribing) {
            stretches.push_back({list, at + first->at - lead, listAt - std::int64_t(lead), length});
            start = first->at - lead + length;
            described = listAt - std::int64_t(lead) + std::int64_t(length);
        }
    }
    std::optional<base::DescribedStretch> end;
    if (endsThere) {
        const std::int64_t to = std::min(list->Length(), list->OffsetOf(largest->value) + base::ListDigitsOf(largest->value)
                                                             + std::int64_t(bytes.size() - largest->end));
        const std::size_t length = list->CommonEnd(bytes.substr(start), to, std::size_t(std::max<std::int64_t>(to - described, 0)));
        if (length >= kWorthDescribing)
            end = base::DescribedStretch{list, at + bytes.size() - length, to - std::int64_t(length), length};
    }
    // Between them, a list edited in more places than one: the rest of it, up to the next edit.
    if (start > 0 || end) {
        const std::size_t middleEnd = end ? end->at - at : bytes.size();
        DescribeWithin(bytes.substr(start, middleEnd - start), at + start, edits - 1, stretches);
    }
    if (end)
        stretches.push_back(*end);
}
