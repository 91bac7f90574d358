#include "pane/layout/LineIndex.h"

#include "base/Invariant.h"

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
    QUORVANE_CHECKED(*this);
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

// One chunk's count as it goes: resumed from where the last count of it stopped or from its
// last clean mark, it takes the lines the breaker gives one by one, or a run of equal lines by
// arithmetic, until the chunk's lines are all taken or the time is up.
class LineIndex::ChunkCounter {
public:
    ChunkCounter(LineIndex &index, std::size_t chunk, std::chrono::steady_clock::time_point deadline)
        : index_(index), chunk_(chunk), counted_(index.chunks_[chunk]), chunkStart_(index.document_.ChunkStart(chunk)),
          chunkEnd_(index.document_.ChunkEnd(chunk)), last_(chunk + 1 == index.chunks_.size()), deadline_(deadline)
    {
        Resume();
    }

    Position From() const { return resumedFrom_; }

    // Takes one line; false once the chunk's lines are all taken, or the time is up.
    bool TakeLine(const LineSpan &line) { return !TimeUp(line.start) && Take(line.start, line.next); }

    // Takes `count` lines of `length` from `start`, as many as lie in the chunk; gives how many
    // of them it went past.
    std::int64_t TakeEqualLines(Position start, Position length, std::int64_t count)
    {
        if (TimeUp(start))
            return 0;
        // The lines that end by the chunk's end, counted from the first that starts in it; then
        // the one that reaches past its end, or starts after it, as any.
        const std::int64_t before = std::clamp<std::int64_t>(CeilDiv(chunkStart_ - start, length), 0, count);
        const std::int64_t whole = last_ ? count : std::clamp<std::int64_t>(FloorDiv(chunkEnd_ - start, length), 0, count);
        const std::int64_t inside = std::max<std::int64_t>(whole - before, 0);
        for (std::int64_t mark = (kMarkEvery - lines_ % kMarkEvery) % kMarkEvery; mark < inside; mark += kMarkEvery)
            counted_.marks.push_back(std::uint32_t(start + (before + mark) * length - chunkStart_));
        lines_ += inside;
        if (inside > 0)
            longest_ = std::max(longest_, std::int32_t(length));
        if (whole == count)
            return count;
        const Position next = start + whole * length;
        Take(next, next + length);
        return whole + (next < chunkEnd_ ? 1 : 0);
    }

    // The entry of the next chunk once the chunk is counted, nothing when the time ran out.
    std::optional<std::int32_t> Finish()
    {
        if (index_.stopped_)
            return std::nullopt;
        index_.Measure(chunk_, chunkEnd_ - measuredTo_, lines_ - linesMeasured_);
        counted_.lines = lines_;
        counted_.longest = longest_;
        counted_.counted = true;
        counted_.cleanBefore = kWholeChunk;
        // Every estimate follows the lines counted so far.
        index_.prefixValid_ = false;
        return carryOut_;
    }

private:
    void Resume()
    {
        Position from = chunkStart_ - counted_.carryIn;
        if (index_.stopped_ && index_.stopped_->chunk == chunk_) {
            from = measuredTo_ = index_.stopped_->from;
            lines_ = linesMeasured_ = index_.stopped_->lines;
            longest_ = index_.stopped_->longest;
        } else {
            // The lines before the chunk's last clean mark stand as they were counted.
            std::size_t keptMarks = 0;
            if (counted_.counted) {
                const auto clean = std::lower_bound(counted_.marks.begin(), counted_.marks.end(), counted_.cleanBefore);
                keptMarks = std::size_t(clean - counted_.marks.begin());
            }
            if (keptMarks > 0) {
                from = chunkStart_ + counted_.marks[keptMarks - 1];
                lines_ = std::int64_t(keptMarks - 1) * kMarkEvery;
                longest_ = counted_.longest;
            }
            counted_.marks.resize(keptMarks > 0 ? keptMarks - 1 : 0);
        }
        index_.stopped_.reset();
        resumedFrom_ = from;
    }

    // Whether the count stops before the line starting at `start`: only between lines of the
    // chunk, where it can go on from, and after one line at least, so that it goes on.
    bool TimeUp(Position start)
    {
        if (start <= resumedFrom_ || start < chunkStart_ || start >= chunkEnd_ || std::chrono::steady_clock::now() < deadline_)
            return false;
        index_.stopped_ = StoppedCount{chunk_, start, lines_, longest_};
        index_.Measure(chunk_, start - measuredTo_, lines_ - linesMeasured_);
        return true;
    }

    // Takes the line [start, next); false once the chunk's lines are all taken.
    bool Take(Position start, Position next)
    {
        if (!last_ && start >= chunkEnd_)
            return false;   // a line starts right at the next chunk
        if (start >= chunkStart_) {
            if (lines_ % kMarkEvery == 0)
                counted_.marks.push_back(std::uint32_t(start - chunkStart_));
            ++lines_;
            longest_ = std::max(longest_, std::int32_t(next - start));
        }
        if (!last_ && next > chunkEnd_) {
            carryOut_ = std::int32_t(chunkEnd_ - start);
            return false;
        }
        return true;
    }

    LineIndex &index_;
    const std::size_t chunk_;
    ChunkLines &counted_;
    const Position chunkStart_;
    const Position chunkEnd_;
    const bool last_;
    const std::chrono::steady_clock::time_point deadline_;
    Position resumedFrom_ = 0;
    std::int64_t lines_ = 0;
    std::int32_t longest_ = 0;
    Position measuredTo_ = chunkStart_;
    std::int64_t linesMeasured_ = 0;
    std::int32_t carryOut_ = 0;
};

std::optional<std::int32_t> LineIndex::Count(std::size_t chunk, std::chrono::steady_clock::time_point deadline)
{
    ChunkCounter counter(*this, chunk, deadline);
    breaker_.ForEachLine(
        counter.From(), [&](const LineSpan &line) { return counter.TakeLine(line); },
        [&](Position start, Position length, std::int64_t count) { return counter.TakeEqualLines(start, length, count); });
    return counter.Finish();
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
    QUORVANE_CHECKED(*this);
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
    QUORVANE_CHECKED(*this);
}

void LineIndex::ContentReset()
{
    Restart();
}

void LineIndex::CheckInvariants() const
{
    QUORVANE_PROMISE(chunks_.size() == document_.ChunkCount(), "a count for each chunk");
    QUORVANE_PROMISE(trustedBefore_ <= chunks_.size(), "no more chunks trusted than there are");
    QUORVANE_PROMISE(chunks_[0].entryKnown && chunks_[0].carryIn == 0, "the first line starts at the top");
    QUORVANE_PROMISE(!stopped_ || stopped_->chunk < chunks_.size(), "a stopped count is of a chunk");
    for (std::size_t chunk = 0; chunk < chunks_.size(); ++chunk) {
        const ChunkLines &lines = chunks_[chunk];
        QUORVANE_PROMISE(chunk >= trustedBefore_ || (lines.entryKnown && lines.Exact()), "a trusted chunk is counted from its entry");
        QUORVANE_PROMISE(lines.carryIn >= 0 && lines.lines >= 0 && lines.longest >= 0, "counts are not negative");
        if (!lines.Exact())
            continue;
        QUORVANE_PROMISE(lines.counted, "an exact chunk was counted");
        QUORVANE_PROMISE(std::is_sorted(lines.marks.begin(), lines.marks.end())
                  && std::adjacent_find(lines.marks.begin(), lines.marks.end()) == lines.marks.end(),
              "marks are in order");
        QUORVANE_PROMISE(lines.marks.empty() || lines.marks.back() <= document_.Chunk(chunk).Length(), "marks lie in their chunk");
        QUORVANE_PROMISE(std::int64_t(lines.marks.size()) == (lines.lines + kMarkEvery - 1) / kMarkEvery, "a mark every kMarkEvery lines");
    }
}

} // namespace pane::layout
