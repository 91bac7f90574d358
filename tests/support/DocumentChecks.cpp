#include "tests/support/DocumentChecks.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pane::store {
namespace {

// The formats of [from, to) as runs: where each starts and what it is. Spans are not kept:
// a described chunk's span points into a buffer that lasts only while it is visited.
std::vector<std::pair<Position, CharFormat>> FormatRuns(const Document &document, Position from, Position to)
{
    std::vector<std::pair<Position, CharFormat>> runs;
    document.ForEachSpan(from, to, [&](Position start, const TextSpan &span) {
        const CharFormat &format = document.Formats().Get(span.format);
        if (runs.empty() || !(runs.back().second == format))
            runs.emplace_back(std::max(start, from), format);
    });
    return runs;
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
        if (a.Text(from, to) != b.Text(from, to) || FormatRuns(a, from, to) != FormatRuns(b, from, to))
            return false;
    }
    return true;
}

std::size_t DescribedChunks(const Document &document)
{
    std::size_t described = 0;
    for (std::size_t index = 0; index < document.ChunkCount(); ++index)
        described += document.Chunk(index).Described() ? 1 : 0;
    return described;
}

std::int64_t ParagraphCount(const Document &document)
{
    std::int64_t breaks = 0;
    for (std::size_t index = 0; index < document.ChunkCount(); ++index)
        breaks += document.Chunk(index).BreakCount();
    return breaks + 1;
}

} // namespace pane::store
