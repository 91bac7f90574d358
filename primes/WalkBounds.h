#pragma once

#include <algorithm>
#include <cstdint>

// The first candidate of the walk, which the seed text does not hold.
inline constexpr std::uint32_t kFirstCandidate = 17;

// The largest limit whose last pass (c + 2 and c + 6) stays below 2^32: any larger limit
// is searched as this one, so the walk never wraps and always ends.
inline constexpr std::uint32_t kTopLimit = 4294967290u;

// Where the walk of passes of two ends for a limit: c + 6, for the largest c up to the
// (capped) limit that leaves 5 on division by 6, or 17 when the walk makes no pass at all.
// The list is every prime up to that number.
constexpr std::uint32_t LastCandidate(std::uint32_t limit)
{
    const std::uint32_t capped = std::min(limit, kTopLimit);
    if (capped < kFirstCandidate)
        return kFirstCandidate;
    return capped - (capped + 1) % 6 + 6;
}
