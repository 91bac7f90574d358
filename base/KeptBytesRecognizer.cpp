/*
 * Splits a run of kept bytes into what the first recognizer describes and references to the kept
 * bytes between, or wraps a long run whole in a KeptUntilDescribed.
 */
#include "base/KeptBytesRecognizer.h"

#include "base/KeptUntilDescribed.h"

namespace base {

std::vector<DescribedStretch> KeptBytesRecognizer::Describe(std::string_view bytes) const
{
    // Reserve is asked last, so room is taken only for a run that is long enough and lies in the
    // kept bytes.
    if (bytes.size() < kReferredAtLeast || !kept_->Holds(bytes) || !kept_->Reserve())
        return first_ ? first_->Describe(bytes) : std::vector<DescribedStretch>();
    const std::int64_t offset = kept_->OffsetOf(bytes);
    if (first_ && bytes.size() >= kDescribedAsidePast)
        return {{std::make_shared<KeptUntilDescribed>(*first_, kept_, offset, std::int64_t(bytes.size())), 0, 0, bytes.size()}};
    std::vector<DescribedStretch> described = first_ ? first_->Describe(bytes) : std::vector<DescribedStretch>();
    std::vector<DescribedStretch> stretches;
    // n stretches leave at most n + 1 gaps around them.
    stretches.reserve(2 * described.size() + 1);
    const auto referGap = [&](std::size_t from, std::size_t to) {
        if (to - from >= kReferredAtLeast)
            stretches.push_back({kept_, from, offset + std::int64_t(from), to - from});
    };
    std::size_t end = 0;
    for (DescribedStretch &stretch : described) {
        // Needs the stretches in ascending order without overlap: the gap's length is unsigned and
        // would wrap.
        referGap(end, stretch.at);
        end = stretch.at + stretch.length;
        stretches.push_back(std::move(stretch));
    }
    referGap(end, bytes.size());
    return stretches;
}

} // namespace base
