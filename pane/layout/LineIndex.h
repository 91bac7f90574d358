#pragma once

#include "pane/layout/LineBreaker.h"
#include "pane/store/Document.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace pane::layout {

// The pane's lines over the whole document, counted without laying the document out at once:
// each chunk keeps how many lines start in it and where the line crossing into it started.
// A chunk is counted from the chunk before it, so counts become exact from the top down, a
// bounded slice at a time while the window is idle; until then, the uncounted chunks give
// estimates. An edit makes only its chunks uncertain: counting resumes there and stops as
// soon as the lines after the edit fall where they fell before. Its owner tells it of every
// edit of the document, after the line breaker has forgotten what the edit made stale.
class LineIndex : public store::DocumentListener {
public:
    // A line: where it starts, and its number from the top (exact once counted).
    struct LinePlace {
        Position start = 0;
        std::int64_t index = 0;
    };

    LineIndex(const store::Document &document, LineBreaker &breaker);

    // The width or the fonts changed: every count becomes an estimate again.
    void Restart();

    std::int64_t LineCount();
    bool Settled() const { return trustedBefore_ >= chunks_.size(); }
    // The line holding `at` (the one starting there when `at` is a line start).
    LinePlace LineAt(Position at);
    LinePlace LineNumbered(std::int64_t index);

    // Counts lines for about `budget`, stopping within a chunk when it runs out; true while
    // some remain.
    bool CountSome(std::chrono::steady_clock::duration budget);

    // Ends the program if the index breaks what it promises: a count for each chunk of the
    // document, those above the trusted ones counted exactly from a known entry, each exact
    // count's marks in order within its chunk, one for every kMarkEvery lines.
    void CheckInvariants() const;

    void ChunksReplaced(std::size_t first, std::size_t removed, std::size_t inserted) override;
    void TextReplaced(Position at, Position removed, Position inserted) override;
    void ContentReset() override;

private:
    static constexpr std::uint32_t kWholeChunk = UINT32_MAX;
    static constexpr std::int64_t kMarkEvery = 32;
    // How far past its last known line start an edit's lines are still walked to exactly.
    static constexpr Position kExactWalkLimit = Position(store::TextChunk::kMaxLength) * 2;

    struct ChunkLines {
        std::int64_t lines = 0;     // the last count; an estimate while the chunk is not exact
        std::int32_t carryIn = 0;   // how far before the chunk the line crossing into it starts
        bool entryKnown = false;
        bool counted = false;       // never counted: estimated from the lines counted elsewhere
        // The lines starting before this offset are as counted (every one: kWholeChunk); an
        // edit lowers it to where its lines may have moved.
        std::uint32_t cleanBefore = 0;
        std::int32_t longest = 0;   // the longest line starting in it, when last counted
        // Where every kMarkEvery-th line counted in the chunk starts (from the chunk's start), so
        // that finding a line walks a few lines, not the whole chunk.
        std::vector<std::uint32_t> marks;
        bool Exact() const { return cleanBefore == kWholeChunk; }
    };

    // Up to where a chunk's marks are line starts as counted (for the first chunk not counted
    // since a change: up to the edit).
    std::uint32_t KnownBefore(std::size_t chunk) const;
    std::int64_t LinesOf(std::size_t chunk) const;
    std::int64_t Estimate(std::size_t chunk) const;
    class ChunkCounter;
    // Counts one chunk from its last clean mark (or its entry), or on from where the count
    // of it last stopped, until `deadline`; gives the entry of the next chunk once the chunk
    // is counted, nothing when the time ran out first.
    std::optional<std::int32_t> Count(std::size_t chunk, std::chrono::steady_clock::time_point deadline);
    // Takes `characters` of a chunk, counted into `lines`, into the measure of how many
    // characters a wrapped line holds, by which uncounted chunks are estimated.
    void Measure(std::size_t chunk, Position characters, std::int64_t lines);
    const std::vector<std::int64_t> &Prefix();
    // Walks the lines from a known line start, numbered from `index`, to the one holding `at`.
    LinePlace Walk(Position from, std::int64_t index, Position at);
    // The last known line start at or before `at`, by the chunk's marks below `limit`.
    LinePlace MarkBefore(std::size_t chunk, Position at, std::uint32_t limit);

    // A count stopped within a chunk, to go on from: the next line to take and the totals of
    // those taken. Any change forgets it.
    struct StoppedCount {
        std::size_t chunk = 0;
        Position from = 0;
        std::int64_t lines = 0;
        std::int32_t longest = 0;
    };

    const store::Document &document_;
    LineBreaker &breaker_;
    std::optional<StoppedCount> stopped_;
    std::vector<ChunkLines> chunks_;
    std::size_t trustedBefore_ = 0;   // every chunk below is counted from a true entry
    std::vector<std::int64_t> prefix_;
    bool prefixValid_ = false;
    double measuredCharacters_ = 0;
    double measuredLines_ = 0;
};

} // namespace pane::layout
