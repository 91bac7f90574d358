#pragma once

#include "base/DescribedText.h"
#include "pane/store/FormatTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pane::store {

// Where a format starts within a chunk; it lasts until the next run's offset.
struct FormatRun {
    std::uint32_t offset;
    FormatId format;
    bool operator==(const FormatRun &) const = default;
};

// A contiguous stretch of one chunk's text in one format, as the hot loops read it: exactly
// one of `narrow` (Windows-1252 bytes) and `wide` (UTF-16) is set.
struct TextSpan {
    const char *narrow = nullptr;
    const char16_t *wide = nullptr;
    std::uint32_t length = 0;
    FormatId format = FormatTable::kPaneFormat;

    char16_t At(std::uint32_t i) const;
};

// One piece of a document's text, a few tens of thousands of characters, with its
// formatting. It keeps one byte a character while every character has a Windows-1252 byte
// (a list of primes, most French text) and two bytes (UTF-16) once one has not, or it stands
// for a stretch of a described text (the search's list), in one format, whose bytes are
// written out only where they are read; an edit inside it writes its bytes out first. A
// paragraph break is the character '\n'.
class TextChunk {
public:
    TextChunk() = default;
    // The stretch [from, from + length) of a described text, in one format.
    TextChunk(std::shared_ptr<const base::DescribedText> described, std::int64_t from, std::uint32_t length,
              FormatId format);

    // Builders fill chunks to this; an edit splits a chunk that grows past the maximum.
    static constexpr std::uint32_t kTargetLength = 1u << 16;
    static constexpr std::uint32_t kMaxLength = 1u << 17;

    std::uint32_t Length() const
    {
        return described_ ? describedLength_ : wide_ ? std::uint32_t(wideText_.size()) : std::uint32_t(narrowText_.size());
    }
    bool IsWide() const { return wide_; }
    // The described text this chunk stands for a stretch of, and where that stretch starts.
    const std::shared_ptr<const base::DescribedText> &Described() const { return described_; }
    std::int64_t DescribedFrom() const { return describedFrom_; }
    // Whether the chunk still holds the text it was made with: a stretch of text kept
    // elsewhere may have been lost since.
    bool Intact() const { return !described_ || described_->Intact(describedFrom_, describedLength_); }
    char16_t At(std::uint32_t i) const;
    std::uint32_t BreakCount() const { return breaks_; }
    const std::vector<FormatRun> &Runs() const { return runs_; }
    // The index of the run holding character i (the last run for i == Length()).
    std::size_t RunIndexAt(std::uint32_t i) const;
    FormatId FormatAt(std::uint32_t i) const { return runs_.empty() ? FormatTable::kPaneFormat : runs_[RunIndexAt(i)].format; }

    // The text of run `run`, cut to [from, to); not for a described chunk, whose bytes the
    // document writes out a piece at a time.
    TextSpan Span(std::size_t run, std::uint32_t from, std::uint32_t to) const;
    std::uint32_t RunEnd(std::size_t run) const { return run + 1 < runs_.size() ? runs_[run + 1].offset : Length(); }

    void AppendText(std::uint32_t from, std::uint32_t to, std::u16string &out) const;

    void Reserve(std::uint32_t length);
    void AppendWindows1252(std::string_view bytes, FormatId format);
    void Append(std::u16string_view text, FormatId format);
    // Appends [from, to) of another chunk; its format numbers go through `remap` (old number
    // to new) when the other chunk belongs to another table.
    void AppendPart(const TextChunk &other, std::uint32_t from, std::uint32_t to,
                    const std::vector<FormatId> *remap = nullptr);

    void Insert(std::uint32_t at, std::u16string_view text, FormatId format);
    void Erase(std::uint32_t from, std::uint32_t to);
    // Moves [at, Length()) into a new chunk.
    TextChunk SplitOff(std::uint32_t at);
    // Gives memory kept for growth back once a chunk is complete.
    void ShrinkToFit();

    // Ends the program if the chunk breaks what it promises: runs that start at 0, in order,
    // within the text, one format each apart from its neighbours; breaks counted as they are.
    void CheckInvariants() const;

private:
    // Writes a described chunk's bytes out, before an edit.
    void Own();
    void Widen();
    void AddRun(std::uint32_t offset, FormatId format);
    static std::uint32_t CountBreaks(std::string_view text);
    static std::uint32_t CountBreaks(std::u16string_view text);

    bool wide_ = false;
    std::string narrowText_;
    std::u16string wideText_;
    std::vector<FormatRun> runs_;
    std::uint32_t breaks_ = 0;
    std::shared_ptr<const base::DescribedText> described_;
    std::int64_t describedFrom_ = 0;
    std::uint32_t describedLength_ = 0;
};

} // namespace pane::store
