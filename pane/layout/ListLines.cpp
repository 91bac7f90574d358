#include "pane/layout/ListLines.h"

#include "base/ListShape.h"

#include <algorithm>
#include <optional>

namespace pane::layout {

ListLines::ListLines(const store::Document &document, Fonts &fonts, FirstLine firstLine)
    : document_(document), fonts_(fonts), firstLine_(std::move(firstLine))
{
}

std::int64_t ListLines::EntriesPerLine(store::FormatId format, int digits)
{
    const std::uint64_t key = std::uint64_t(format) << 8 | std::uint64_t(digits);
    if (const auto found = entriesPerLine_.find(key); found != entriesPerLine_.end())
        return found->second;
    MeasuredFont &font = fonts_.Of(format);
    const float digit = font.NarrowAdvance('0');
    bool equalDigits = true;
    for (unsigned char c = '1'; c <= '9'; ++c)
        equalDigits = equalDigits && font.NarrowAdvance(c) == digit;
    std::int64_t count = 0;
    if (equalDigits) {
        // The first line of a list of such numbers, broken by the very rule that breaks text.
        const Position first = firstLine_(format, [digits](Position at) {
            return base::IsListSeparatorAt(at, digits) ? base::kListSeparator : '0';
        });
        if (first > 0 && first % base::ListEntryLength(digits) == 0)
            count = first / base::ListEntryLength(digits);
    }
    entriesPerLine_.emplace(key, count);
    return count;
}

EqualLines ListLines::From(Position lineStart)
{
    if (lineStart >= document_.Length())
        return {};
    const std::size_t index = document_.ChunkIndexOf(lineStart);
    const store::TextChunk &chunk = document_.Chunk(index);
    if (!chunk.Described())
        return {};
    const Position within = lineStart - document_.ChunkStart(index);
    const std::optional<base::NumberRun> run = chunk.Described()->NumbersFrom(chunk.DescribedFrom() + within);
    if (!run)
        return {};
    const store::FormatId format = chunk.Runs().front().format;
    const std::int64_t perLine = EntriesPerLine(format, run->digits);
    if (perLine <= 0)
        return {};
    // The described text goes on in the next chunks unless an edit came between: lines may
    // cross into them. Two are enough for a walk that starts a line before the chunk it counts.
    Position end = document_.ChunkEnd(index);
    for (std::size_t next = index + 1; next <= index + 2 && next < document_.ChunkCount(); ++next) {
        const store::TextChunk &before = document_.Chunk(next - 1);
        const store::TextChunk &after = document_.Chunk(next);
        if (after.Described() != chunk.Described() || after.DescribedFrom() != before.DescribedFrom() + before.Length()
            || after.Runs().front().format != format)
            break;
        end = document_.ChunkEnd(next);
    }
    // Whole lines of entries of one length, each followed by the first digits of a number of
    // that length: a line's end depends on the number after it.
    const Position entry = base::ListEntryLength(run->digits);
    const std::int64_t entries = std::min<std::int64_t>(run->count - 1, (end - lineStart - run->digits) / entry);
    return {lineStart, perLine * entry, entries / perLine};
}

} // namespace pane::layout
