#include "pane/rtf/TextRunEnd.h"

#include "base/ByteScan.h"
#include "base/Threads.h"

#include <algorithm>
#include <atomic>

namespace pane::rtf {

namespace {

constexpr std::array<bool, 256> kEndsText = [] {
    std::array<bool, 256> ends{};
    for (const unsigned char c : {'{', '}', '\\', '\r', '\n'})
        ends[c] = true;
    return ends;
}();

// Bytes looked at by one thread before the scan goes to every core, and a core's share then.
constexpr std::size_t kStretch = std::size_t(4) << 20;

std::size_t Scan(std::string_view input, std::size_t from)
{
#if defined(__SSE2__)
    return base::FirstStop(input, from, kEndsText, [](__m128i bytes) {
        return _mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(base::BytesEqual(bytes, '{'), base::BytesEqual(bytes, '}')),
            _mm_or_si128(base::BytesEqual(bytes, '\\'), _mm_or_si128(base::BytesEqual(bytes, '\r'), base::BytesEqual(bytes, '\n')))));
    });
#else
    return base::FirstStop(input, from, kEndsText, [](auto) { return 0; });
#endif
}

} // namespace

std::size_t TextRunEnd(std::string_view input, std::size_t from)
{
    // Nearly every run ends within its first stretch.
    const std::size_t first = std::min(input.size(), from + kStretch);
    const std::size_t end = Scan(input.substr(0, first), from);
    if (end < first || first == input.size())
        return end;
    // A longer one (a saved list, gigabytes of it) is scanned a stretch a core, in order; the
    // first end found leaves no stretch after it to look at. Cold, the file's pages are read
    // in on every core too.
    const std::size_t stretches = (input.size() - first + kStretch - 1) / kStretch;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> found{input.size()};
    base::RunOnWorkers(unsigned(std::min<std::size_t>(stretches, base::CoresGiven())), [&] {
        for (std::size_t stretch = next++; stretch < stretches; stretch = next++) {
            const std::size_t start = first + stretch * kStretch;
            if (start >= found)
                return;
            const std::size_t stop = std::min(input.size(), start + kStretch);
            const std::size_t at = Scan(input.substr(0, stop), start);
            if (at == stop)
                continue;   // no end in this stretch
            for (std::size_t seen = found; at < seen && !found.compare_exchange_weak(seen, at);) {
            }
        }
    });
    return found;
}

} // namespace pane::rtf
