#include "base/KeptBytesRecognizer.h"

namespace base {

std::vector<DescribedStretch> KeptBytesRecognizer::Describe(std::string_view bytes) const
{
    std::vector<DescribedStretch> described = first_ ? first_->Describe(bytes) : std::vector<DescribedStretch>();
    if (bytes.size() < kReferredAtLeast || !kept_->Holds(bytes) || !kept_->Reserve())
        return described;
    std::vector<DescribedStretch> stretches;
    stretches.reserve(2 * described.size() + 1);
    const auto referGap = [&](std::size_t from, std::size_t to) {
        if (to - from >= kReferredAtLeast)
            stretches.push_back({kept_, from, kept_->OffsetOf(bytes.substr(from, to - from)), to - from});
    };
    std::size_t end = 0;
    for (DescribedStretch &stretch : described) {
        referGap(end, stretch.at);
        end = stretch.at + stretch.length;
        stretches.push_back(std::move(stretch));
    }
    referGap(end, bytes.size());
    return stretches;
}

} // namespace base
