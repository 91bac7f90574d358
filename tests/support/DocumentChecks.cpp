#include "tests/support/DocumentChecks.h"

#include <cstring>
#include <vector>

namespace pane::store {
namespace {

struct Stretch {
    Position start;
    TextSpan span;
};

std::vector<Stretch> SpansOf(const Document &document, Position from, Position to)
{
    std::vector<Stretch> spans;
    document.ForEachSpan(from, to, [&](Position start, const TextSpan &span) { spans.push_back({start, span}); });
    return spans;
}

bool SameText(const TextSpan &a, std::uint32_t aFrom, const TextSpan &b, std::uint32_t bFrom, std::uint32_t length)
{
    if (a.narrow && b.narrow)
        return std::memcmp(a.narrow + aFrom, b.narrow + bFrom, length) == 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        if (a.At(aFrom + i) != b.At(bFrom + i))
            return false;
    }
    return true;
}

} // namespace

bool SameContent(const Document &a, const Document &b)
{
    if (a.Length() != b.Length() || !(a.LastParagraph() == b.LastParagraph()))
        return false;
    // A chunk at a time, so that two long lists are compared without a copy of either.
    for (std::size_t index = 0; index < a.ChunkCount(); ++index) {
        const Position from = a.ChunkStart(index);
        const Position to = a.ChunkEnd(index);
        const std::vector<Stretch> ours = SpansOf(a, from, to);
        const std::vector<Stretch> theirs = SpansOf(b, from, to);
        std::size_t i = 0, j = 0;
        Position at = from;
        while (at < to) {
            const Stretch &x = ours[i];
            const Stretch &y = theirs[j];
            const std::uint32_t xOffset = std::uint32_t(at - x.start);
            const std::uint32_t yOffset = std::uint32_t(at - y.start);
            const std::uint32_t length = std::min(x.span.length - xOffset, y.span.length - yOffset);
            if (!(a.Formats().Get(x.span.format) == b.Formats().Get(y.span.format))
                || !SameText(x.span, xOffset, y.span, yOffset, length))
                return false;
            at += length;
            if (at == x.start + x.span.length)
                ++i;
            if (at == y.start + y.span.length)
                ++j;
        }
    }
    return true;
}

std::int64_t ParagraphCount(const Document &document)
{
    std::int64_t breaks = 0;
    for (std::size_t index = 0; index < document.ChunkCount(); ++index)
        breaks += document.Chunk(index).BreakCount();
    return breaks + 1;
}

} // namespace pane::store
