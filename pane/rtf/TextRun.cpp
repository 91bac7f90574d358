#include "pane/rtf/TextRun.h"

#include "base/ByteScan.h"
#include "base/ReadSoon.h"
#include "base/Threads.h"
#include "pane/rtf/ControlCharacters.h"

#include <algorithm>
#include <atomic>

namespace pane::rtf {

namespace {

constexpr bool EndsText(unsigned char c) { return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n'; }

// Where the scan stops: a byte that ends the run, or one that is no text in it.
constexpr std::array<bool, 256> kStops = [] {
    std::array<bool, 256> stops{};
    for (unsigned c = 0; c < 256; ++c)
        stops[c] = EndsText(static_cast<unsigned char>(c)) || IsUnshownControl(c);
    return stops;
}();

// Bytes looked at by one thread before the scan goes to every core, and a core's share then.
constexpr std::size_t kStretch = std::size_t(4) << 20;

std::size_t NextStop(std::string_view input, std::size_t from)
{
#if defined(__SSE2__)
    return base::FirstStop(input, from, kStops, [](__m128i bytes) {
        // Below 0x20 but the tab (CR and LF among them: a byte no greater than its minimum
        // with 0x1F), DEL, and the three of RTF's own.
        const __m128i below = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes);
        const __m128i controls = _mm_andnot_si128(base::BytesEqual(bytes, '\t'), below);
        return _mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(controls, base::BytesEqual(bytes, 0x7F)),
            _mm_or_si128(base::BytesEqual(bytes, '\\'), _mm_or_si128(base::BytesEqual(bytes, '{'), base::BytesEqual(bytes, '}')))));
    });
#else
    return base::FirstStop(input, from, kStops, [](auto) { return 0; });
#endif
}

// The run's end within [from, stop), or `stop`, and its first control there, or `stop`.
TextRun ScanStretch(std::string_view input, std::size_t from, std::size_t stop)
{
    TextRun run{stop, stop};
    for (std::size_t at = NextStop(input.substr(0, stop), from); at < stop; at = NextStop(input.substr(0, stop), at + 1)) {
        if (EndsText(static_cast<unsigned char>(input[at]))) {
            run.end = at;
            break;
        }
        run.firstControl = std::min(run.firstControl, at);
    }
    run.firstControl = std::min(run.firstControl, run.end);
    return run;
}

void LowerTo(std::atomic<std::size_t> &value, std::size_t lower)
{
    for (std::size_t seen = value; lower < seen && !value.compare_exchange_weak(seen, lower);) {
    }
}

} // namespace

TextRun TextRunFrom(std::string_view input, std::size_t from)
{
    // Nearly every run ends within its first stretch.
    const std::size_t first = std::min(input.size(), from + kStretch);
    const TextRun start = ScanStretch(input, from, first);
    if (start.end < first || first == input.size())
        return start;
    // A longer one (a saved list, gigabytes of it) is scanned a stretch a core, in order; the
    // first end found leaves no stretch after it to look at. Cold, the file's pages are read
    // in on every core too, each core's next stretch asked for while it scans this one.
    const std::size_t stretches = (input.size() - first + kStretch - 1) / kStretch;
    const unsigned cores = unsigned(std::min<std::size_t>(stretches, base::CoresGiven()));
    const auto stretchAt = [&](std::size_t stretch) {
        return stretch < stretches ? input.substr(first + stretch * kStretch, kStretch) : std::string_view();
    };
    for (std::size_t stretch = 0; stretch < cores; ++stretch)
        base::ReadSoon(stretchAt(stretch));
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> end{input.size()};
    std::atomic<std::size_t> firstControl{start.firstControl < first ? start.firstControl : input.size()};
    base::RunOnWorkers(cores, [&] {
        for (std::size_t stretch = next++; stretch < stretches; stretch = next++) {
            const std::size_t at = first + stretch * kStretch;
            if (at >= end)
                return;
            base::ReadSoon(stretchAt(stretch + cores));
            const std::size_t stop = std::min(input.size(), at + kStretch);
            const TextRun found = ScanStretch(input, at, stop);
            if (found.firstControl < stop)
                LowerTo(firstControl, found.firstControl);
            if (found.end < stop)
                LowerTo(end, found.end);
        }
    });
    return {end, std::min(firstControl.load(), end.load())};
}

} // namespace pane::rtf
