#include "pane/layout/LineIndex.h"

#include <algorithm>
#include <cmath>

namespace pane::layout {
namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b)
{
    return -FloorDiv(-a, b);
}

} // namespace

LineIndex::LineIndex(const store::Document &document, LineBreaker &breaker) : document_(document), breaker_(breaker)
{
    Restart();
}

void LineIndex::Restart()
{
    measuredCharacters_ = measuredLines_ = 0;
    stopped_.reset();
    chunks_.assign(document_.ChunkCount(), ChunkLines{});
    chunks_[0].entryKnown = true;
    trustedBefore_ = 0;
    prefixValid_ = false;
}

std::uint32_t LineIndex::KnownBefore(std::size_t chunk) const
{
    return chunks_[chunk].counted ? chunks_[chunk].cleanBefore : 0;
}

std::int64_t LineIndex::LinesOf(std::size_t chunk) const
{
    return chunks_[chunk].counted ? chunks_[chunk].lines : Estimate(chunk);
}

std::int64_t LineIndex::Estimate(std::size_t chunk) const
{
    // Until some lines are counted, a character is taken to be about as wide as a digit.
    const double width = breaker_.Width() > 0 ? breaker_.Width() : 1000;
    const double charactersPerLine = measuredLines_ >= 64 ? measuredCharacters_ / measuredLines_ : std::max(width / 6.5, 1.0);
    const store::TextChunk &text = document_.Chunk(chunk);
    const double unbroken = double(text.Length()) - text.BreakCount();
    const std::int64_t lines = text.BreakCount() + std::int64_t(std::ceil(std::max(unbroken, 0.0) / charactersPerLine));
    // The last chunk holds the last line, even when it is empty.
    return chunk + 1 == document_.ChunkCount() ? std::max<std::int64_t>(lines, 1) : lines;
}

std::optional<std::int32_t> LineIndex::Count(std::size_t chunk, std::chrono::steady_clock::time_point deadline)
{
    ChunkLines &counted = chunks_[chunk];
    const Position chunkStart = document_.ChunkStart(chunk);
    const Position chunkEnd = document_.ChunkEnd(chunk);
    const bool last = chunk + 1 == chunks_.size();

    Position from = chunkStart - counted.carryIn;
    std::int64_t lines = 0;
    std::int32_t longest = 0;
    Position measuredTo = chunkStart;
    std::int64_t linesMeasured = 0;
    if (stopped_ && stopped_->chunk == chunk) {
        from = measuredTo = stopped_->from;
        lines = linesMeasured = stopped_->lines;
        longest = stopped_->longest;
    } else {
        // The lines before the chunk's last clean mark stand as they were counted.
        std::size_t keptMarks = 0;
        if (counted.counted) {
            const auto clean = std::lower_bound(counted.marks.begin(), counted.marks.end(), counted.cleanBefore);
            keptMarks = std::size_t(clean - counted.marks.begin());
        }
        if (keptMarks > 0) {
            from = chunkStart + counted.marks[keptMarks - 1];
            lines = std::int64_t(keptMarks - 1) * kMarkEvery;
            longest = counted.longest;
        }
        counted.marks.resize(keptMarks > 0 ? keptMarks - 1 : 0);
    }
    stopped_.reset();

    // Whether the count stops before the line starting at `start`: only between lines of the
    // chunk, where it can go on from, and after one line at least, so that it goes on.
    const Position resumedFrom = from;
    const auto timeUp = [&](Position start) {
        if (start <= resumedFrom || start < chunkStart || start >= chunkEnd || std::chrono::steady_clock::now() < deadline)
            return false;
        stopped_ = StoppedCount{chunk, start, lines, longest};
        Measure(chunk, start - measuredTo, lines - linesMeasured);
        return true;
    };
    std::int32_t carryOut = 0;
    // Takes the line [start, next); false once the chunk's lines are all counted.
    const auto take = [&](Position start, Position next) {
        if (!last && start >= chunkEnd)
            return false;   // a line starts right at the next chunk
        if (start >= chunkStart) {
            if (lines % kMarkEvery == 0)
                counted.marks.push_back(std::uint32_t(start - chunkStart));
            ++lines;
            longest = std::max(longest, std::int32_t(next - start));
        }
        if (!last && next > chunkEnd) {
            carryOut = std::int32_t(chunkEnd - start);
            return false;
        }
        return true;
    };
    breaker_.ForEachLine(
        from, [&](const LineSpan &line) { return !timeUp(line.start) && take(line.start, line.next); },
        [&](Position start, Position length, std::int64_t count) -> std::int64_t {
            if (timeUp(start))
                return 0;
            // By arithmetic: the lines that end by the chunk's end, counted from the first that
            // starts in it; then the one that reaches past its end, or starts after it, as any.
            const std::int64_t before = std::clamp<std::int64_t>(CeilDiv(chunkStart - start, length), 0, count);
            const std::int64_t whole = last ? count : std::clamp<std::int64_t>(FloorDiv(chunkEnd - start, length), 0, count);
            const std::int64_t inside = std::max<std::int64_t>(whole - before, 0);
            for (std::int64_t mark = (kMarkEvery - lines % kMarkEvery) % kMarkEvery; mark < inside; mark += kMarkEvery)
                counted.marks.push_back(std::uint32_t(start + (before + mark) * length - chunkStart));
            lines += inside;
            if (inside > 0)
                longest = std::max(longest, std::int32_t(length));
            if (whole == count)
                return count;
            const Position next = start + whole * length;
            take(next, next + length);
            return whole + (next < chunkEnd ? 1 : 0);
        });
    if (stopped_)
        return std::nullopt;
    Measure(chunk, chunkEnd - measuredTo, lines - linesMeasured);
    counted.lines = lines;
    counted.longest = longest;
    counted.counted = true;
    counted.cleanBefore = kWholeChunk;
    // Every estimate follows the lines counted so far.
    prefixValid_ = false;
    return carryOut;
}

void LineIndex::Measure(std::size_t chunk, Position characters, std::int64_t lines)
{
    // The chunk's paragraph breaks are taken to lie evenly over it.
    const store::TextChunk &text = document_.Chunk(chunk);
    const double breaks = text.Length() > 0 ? double(text.BreakCount()) * double(characters) / double(text.Length()) : 0;
    if (double(lines) > breaks) {
        measuredCharacters_ += double(characters) - breaks;
        measuredLines_ += double(lines) - breaks;
    }
    prefixValid_ = false;
}

bool LineIndex::CountSome(std::chrono::steady_clock::duration budget)
{
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (trustedBefore_ < chunks_.size()) {
        const std::size_t chunk = trustedBefore_;
        if (!chunks_[chunk].entryKnown) {
            // A new chunk learns where its first line starts from the chunk before it.
            const std::optional<std::int32_t> carryIn = Count(chunk - 1, deadline);
            if (!carryIn)
                break;
            chunks_[chunk].carryIn = *carryIn;
            chunks_[chunk].entryKnown = true;
            chunks_[chunk].cleanBefore = 0;
        }
        if (!chunks_[chunk].Exact()) {
            const std::optional<std::int32_t> carryOut = Count(chunk, deadline);
            if (!carryOut)
                break;
            if (chunk + 1 < chunks_.size()) {
                ChunkLines &next = chunks_[chunk + 1];
                // The next chunk's count stands only if its first line still starts where it did.
                if (!next.entryKnown || next.carryIn != *carryOut) {
                    next.carryIn = *carryOut;
                    next.entryKnown = true;
                    next.cleanBefore = 0;
                }
            }
        }
        ++trustedBefore_;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
    }
    return !Settled();
}

const std::vector<std::int64_t> &LineIndex::Prefix()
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

std::int64_t LineIndex::LineCount()
{
    return std::max<std::int64_t>(Prefix().back(), 1);
}

LineIndex::LinePlace LineIndex::Walk(Position from, std::int64_t index, Position at)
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

LineIndex::LinePlace LineIndex::MarkBefore(std::size_t chunk, Position at, std::uint32_t limit)
{
    const ChunkLines &lines = chunks_[chunk];
    const Position chunkStart = document_.ChunkStart(chunk);
    const std::int64_t first = Prefix()[chunk];
    const std::uint32_t within = std::uint32_t(std::clamp<Position>(at - chunkStart + 1, 0, limit));
    const auto after = std::upper_bound(lines.marks.begin(), lines.marks.end(), within - (within > 0 ? 1 : 0));
    const std::int64_t mark = after - lines.marks.begin() - 1;
    if (within == 0 || mark < 0 || lines.marks[std::size_t(mark)] >= within)
        return {chunkStart - lines.carryIn, first - (lines.carryIn > 0 ? 1 : 0)};
    return {chunkStart + lines.marks[std::size_t(mark)], first + mark * kMarkEvery};
}

LineIndex::LinePlace LineIndex::LineAt(Position at)
{
    at = std::clamp<Position>(at, 0, document_.Length());
    const std::size_t chunk = document_.ChunkIndexOf(at);
    const std::vector<std::int64_t> &prefix = Prefix();
    if (chunk < trustedBefore_) {
        const LinePlace from = MarkBefore(chunk, at, kWholeChunk);
        return Walk(from.start, from.index, at);
    }
    // Just after an edit: the lines from the last line start known before it are exact, and
    // numbered exactly, however far they run into the chunks after.
    if (trustedBefore_ < chunks_.size() && chunks_[trustedBefore_].entryKnown) {
        const LinePlace from = MarkBefore(trustedBefore_, at, KnownBefore(trustedBefore_));
        if (at - from.start <= kExactWalkLimit)
            return Walk(from.start, from.index, at);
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

LineIndex::LinePlace LineIndex::LineNumbered(std::int64_t index)
{
    const std::vector<std::int64_t> &prefix = Prefix();
    index = std::clamp<std::int64_t>(index, 0, LineCount() - 1);
    std::size_t chunk = std::size_t(std::upper_bound(prefix.begin(), prefix.end(), index) - prefix.begin());
    chunk = std::min(chunk == 0 ? 0 : chunk - 1, chunks_.size() - 1);
    if (chunk < trustedBefore_) {
        const ChunkLines &lines = chunks_[chunk];
        const std::int64_t mark = std::min<std::int64_t>((index - prefix[chunk]) / kMarkEvery, std::int64_t(lines.marks.size()) - 1);
        LinePlace place = mark < 0 ? LinePlace{document_.ChunkStart(chunk) - lines.carryIn, prefix[chunk] - (lines.carryIn > 0 ? 1 : 0)}
                                   : LinePlace{document_.ChunkStart(chunk) + lines.marks[std::size_t(mark)], prefix[chunk] + mark * kMarkEvery};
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

void LineIndex::ChunksReplaced(std::size_t first, std::size_t removed, std::size_t inserted)
{
    stopped_.reset();
    // The first chunk still starts where it did, so the line crossing into it too, and its
    // lines before the edit.
    ChunkLines kept = first < chunks_.size() ? std::move(chunks_[first]) : ChunkLines{};
    chunks_.erase(chunks_.begin() + std::ptrdiff_t(first), chunks_.begin() + std::ptrdiff_t(first + removed));
    chunks_.insert(chunks_.begin() + std::ptrdiff_t(first), inserted, ChunkLines{});
    if (inserted > 0) {
        const bool typing = inserted == 1 && removed == 1;
        kept.entryKnown = kept.entryKnown || first == 0;
        // Typing keeps the chunk's count steady until it is counted again; any other splice
        // leaves its marks for positions before the edit only, which the edit will set.
        if (!typing)
            kept.cleanBefore = std::min<std::uint32_t>(kept.cleanBefore, document_.Chunk(first).Length());
        chunks_[first] = std::move(kept);
    }
    trustedBefore_ = std::min(trustedBefore_, first);
    prefixValid_ = false;
}

void LineIndex::TextReplaced(Position at, Position, Position inserted)
{
    // Where a line ends depends on the first word of the next line, so an edit can move the
    // end of the line before its own: lines starting up to two lines before it are counted
    // again, two of the longest lines known there, or of the longest lines there can be.
    stopped_.reset();
    const std::size_t edited = document_.ChunkIndexOf(at);
    Position reach = LineBreaker::kMaxLineLength;
    if (chunks_[edited].longest > 0 && (edited == 0 || chunks_[edited - 1].longest > 0))
        reach = std::max(chunks_[edited].longest, edited == 0 ? 0 : chunks_[edited - 1].longest);
    const Position dirty = std::max<Position>(at - 2 * reach - 1, 0);
    const std::size_t first = document_.ChunkIndexOf(dirty);
    const std::size_t last = document_.ChunkIndexOf(at + inserted);
    for (std::size_t chunk = first; chunk <= last && chunk < chunks_.size(); ++chunk) {
        const Position clean = std::max<Position>(dirty - document_.ChunkStart(chunk), 0);
        chunks_[chunk].cleanBefore = std::min(chunks_[chunk].cleanBefore, std::uint32_t(clean));
    }
    trustedBefore_ = std::min(trustedBefore_, first);
    prefixValid_ = false;
}

void LineIndex::ContentReset()
{
    Restart();
}

} // namespace pane::layout
