#include "PaneLayout.h"

#include <algorithm>
#include <cmath>

namespace pane {

PaneLayout::PaneLayout(Document &document, LineBreaker &breaker) : document_(document), breaker_(breaker)
{
    document_.AddListener(this);
    Restart();
}

PaneLayout::~PaneLayout()
{
    document_.RemoveListener(this);
}

void PaneLayout::Restart()
{
    breaker_.Forget();
    measuredCharacters_ = measuredLines_ = 0;
    chunks_.assign(document_.ChunkCount(), ChunkLines{});
    chunks_[0].entryKnown = true;
    trustedBefore_ = 0;
    prefixValid_ = false;
}

std::int64_t PaneLayout::LinesOf(std::size_t chunk) const
{
    return chunks_[chunk].counted ? chunks_[chunk].lines : Estimate(chunk);
}

std::int64_t PaneLayout::Estimate(std::size_t chunk) const
{
    // Until some lines are counted, a character is taken to be about as wide as a digit.
    const double width = breaker_.Width() > 0 ? breaker_.Width() : 1000;
    const double charactersPerLine = measuredLines_ >= 64 ? measuredCharacters_ / measuredLines_ : std::max(width / 6.5, 1.0);
    const TextChunk &text = document_.Chunk(chunk);
    const double unbroken = double(text.Length()) - text.BreakCount();
    const std::int64_t lines = text.BreakCount() + std::int64_t(std::ceil(std::max(unbroken, 0.0) / charactersPerLine));
    // The last chunk holds the last line, even when it is empty.
    return chunk + 1 == document_.ChunkCount() ? std::max<std::int64_t>(lines, 1) : lines;
}

std::int32_t PaneLayout::Count(std::size_t chunk)
{
    const Position chunkStart = document_.ChunkStart(chunk);
    const Position chunkEnd = document_.ChunkEnd(chunk);
    const bool last = chunk + 1 == chunks_.size();
    std::int64_t lines = 0;
    std::int32_t carryOut = 0;
    breaker_.ForEachLine(chunkStart - chunks_[chunk].carryIn, [&](const LineSpan &line) {
        if (!last && line.start >= chunkEnd)
            return false;   // a line starts right at the next chunk
        if (line.start >= chunkStart)
            ++lines;
        if (!last && line.next > chunkEnd) {
            carryOut = std::int32_t(chunkEnd - line.start);
            return false;
        }
        return true;
    });
    ChunkLines &counted = chunks_[chunk];
    const TextChunk &text = document_.Chunk(chunk);
    if (lines > text.BreakCount()) {
        measuredCharacters_ += double(text.Length()) - text.BreakCount();
        measuredLines_ += double(lines - text.BreakCount());
    }
    counted.lines = lines;
    counted.exact = counted.counted = true;
    // Every estimate follows the lines counted so far.
    prefixValid_ = false;
    return carryOut;
}

bool PaneLayout::CountSome(std::chrono::steady_clock::duration budget)
{
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (trustedBefore_ < chunks_.size()) {
        const std::size_t chunk = trustedBefore_;
        if (!chunks_[chunk].entryKnown) {
            // A new chunk learns where its first line starts from the chunk before it.
            chunks_[chunk].carryIn = Count(chunk - 1);
            chunks_[chunk].entryKnown = true;
            chunks_[chunk].exact = false;
        }
        if (!chunks_[chunk].exact) {
            const std::int32_t carryOut = Count(chunk);
            if (chunk + 1 < chunks_.size()) {
                ChunkLines &next = chunks_[chunk + 1];
                // The next chunk's count stands only if its first line still starts where it did.
                if (!next.entryKnown || next.carryIn != carryOut) {
                    next.carryIn = carryOut;
                    next.entryKnown = true;
                    next.exact = false;
                }
            }
        }
        ++trustedBefore_;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
    }
    return !Settled();
}

const std::vector<std::int64_t> &PaneLayout::Prefix()
{
    if (!prefixValid_) {
        prefix_.resize(chunks_.size() + 1);
        prefix_[0] = 0;
        for (std::size_t chunk = 0; chunk < chunks_.size(); ++chunk)
            prefix_[chunk + 1] = prefix_[chunk] + LinesOf(chunk);
        prefixValid_ = true;
    }
    return prefix_;
}

std::int64_t PaneLayout::LineCount()
{
    return std::max<std::int64_t>(Prefix().back(), 1);
}

PaneLayout::LinePlace PaneLayout::Walk(Position from, std::int64_t index, Position at)
{
    LinePlace place{from, index};
    breaker_.ForEachLine(from, [&](const LineSpan &line) {
        place = {line.start, index};
        if (at < line.next || line.next == line.start)
            return false;
        ++index;
        return true;
    });
    return place;
}

PaneLayout::LinePlace PaneLayout::LineAt(Position at)
{
    at = std::clamp<Position>(at, 0, document_.Length());
    const std::size_t chunk = document_.ChunkIndexOf(at);
    const std::vector<std::int64_t> &prefix = Prefix();
    if (Trusted(chunk)) {
        const ChunkLines &lines = chunks_[chunk];
        return Walk(document_.ChunkStart(chunk) - lines.carryIn, prefix[chunk] - (lines.carryIn > 0 ? 1 : 0), at);
    }
    // Not counted yet: the lines near `at` as a layout from a nearby start gives them, numbered
    // by the share of the chunk's estimated lines that lie before `at`.
    LinePlace place = Walk(breaker_.ResyncPoint(at), 0, at);
    const Position chunkStart = document_.ChunkStart(chunk);
    const Position length = std::max<Position>(document_.ChunkEnd(chunk) - chunkStart, 1);
    const std::int64_t lines = LinesOf(chunk);
    const std::int64_t within = std::int64_t(double(lines) * double(place.start - chunkStart) / double(length));
    place.index = prefix[chunk] + std::clamp<std::int64_t>(within, 0, std::max<std::int64_t>(lines - 1, 0));
    return place;
}

PaneLayout::LinePlace PaneLayout::LineNumbered(std::int64_t index)
{
    const std::vector<std::int64_t> &prefix = Prefix();
    index = std::clamp<std::int64_t>(index, 0, LineCount() - 1);
    std::size_t chunk = std::size_t(std::upper_bound(prefix.begin(), prefix.end(), index) - prefix.begin());
    chunk = std::min(chunk == 0 ? 0 : chunk - 1, chunks_.size() - 1);
    if (Trusted(chunk)) {
        const ChunkLines &lines = chunks_[chunk];
        LinePlace place{document_.ChunkStart(chunk) - lines.carryIn, prefix[chunk] - (lines.carryIn > 0 ? 1 : 0)};
        breaker_.ForEachLine(place.start, [&](const LineSpan &line) {
            place.start = line.start;
            if (place.index == index)
                return false;
            ++place.index;
            return true;
        });
        return place;
    }
    const Position chunkStart = document_.ChunkStart(chunk);
    const double share = double(index - prefix[chunk]) / double(std::max<std::int64_t>(LinesOf(chunk), 1));
    const Position guess = chunkStart + Position(share * double(document_.ChunkEnd(chunk) - chunkStart));
    LinePlace place = LineAt(guess);
    place.index = index;
    return place;
}

void PaneLayout::ChunksReplaced(std::size_t first, std::size_t removed, std::size_t inserted)
{
    // The first chunk still starts where it did, so the line crossing into it too.
    ChunkLines kept = first < chunks_.size() ? chunks_[first] : ChunkLines{};
    chunks_.erase(chunks_.begin() + std::ptrdiff_t(first), chunks_.begin() + std::ptrdiff_t(first + removed));
    chunks_.insert(chunks_.begin() + std::ptrdiff_t(first), inserted, ChunkLines{});
    if (inserted > 0) {
        chunks_[first].carryIn = kept.carryIn;
        chunks_[first].entryKnown = kept.entryKnown || first == 0;
        if (inserted == 1 && removed == 1) {
            // Typing: the count stays steady until the chunk is counted again.
            chunks_[first].lines = kept.lines;
            chunks_[first].counted = kept.counted;
        }
    }
    if (first < chunks_.size())
        chunks_[first].exact = false;
    trustedBefore_ = std::min(trustedBefore_, first);
    prefixValid_ = false;
}

void PaneLayout::TextReplaced(Position at, Position, Position inserted)
{
    breaker_.Forget();
    // A line's end depends on the text up to a line's length past its start, so the lines
    // starting that far before the edit are counted again too.
    const std::size_t first = document_.ChunkIndexOf(std::max<Position>(at - LineBreaker::kMaxLineLength - 1, 0));
    const std::size_t last = document_.ChunkIndexOf(at + inserted);
    for (std::size_t chunk = first; chunk <= last && chunk < chunks_.size(); ++chunk)
        chunks_[chunk].exact = false;
    trustedBefore_ = std::min(trustedBefore_, first);
}

void PaneLayout::ContentReset()
{
    Restart();
}

} // namespace pane
