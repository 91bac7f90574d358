/*
 * Keeps a piece of text, its format runs and its count of breaks in step while the form the text
 * is stored in changes. Readers look at described_ first and then at wide_, so those two members
 * decide where a character comes from. Edits that touch the characters call Own, which turns a
 * described stretch into narrow bytes, and go through Widen once a character has no Windows-1252
 * byte. AddRun joins neighbours of one format, which is why Insert and Erase empty the run list
 * and feed it again in order. CheckInvariants holds text, runs and breaks against each other.
 */
#include "pane/store/TextChunk.h"

#include "base/Invariant.h"
#include "base/Windows1252.h"

#include <algorithm>
#include <cstring>

namespace pane::store {

char16_t TextSpan::At(std::uint32_t i) const
{
    // The cast matters where char is signed: byte 0xE9 would otherwise reach the decoder as -23
    // instead of 233.
    return wide ? wide[i] : base::DecodeWindows1252(static_cast<unsigned char>(narrow[i]));
}

// The single run at 0 is there even for a length of 0, and AppendPart reads runs_[0] of a
// described chunk without looking.
TextChunk::TextChunk(std::shared_ptr<const base::DescribedText> described, std::int64_t from, std::uint32_t length,
                     FormatId format)
    : runs_{FormatRun{0, format}}, described_(std::move(described)), describedFrom_(from), describedLength_(length)
{
}

char16_t TextChunk::At(std::uint32_t i) const
{
    if (described_) {
        char byte = 0;
        described_->Read(describedFrom_ + i, 1, &byte);
        return base::DecodeWindows1252(static_cast<unsigned char>(byte));
    }
    return wide_ ? wideText_[i] : base::DecodeWindows1252(static_cast<unsigned char>(narrowText_[i]));
}

// Does nothing to a chunk that already holds its text, so edits call it unconditionally. The one
// run stays valid, as offsets count characters from the chunk's start in either form.
void TextChunk::Own()
{
    if (!described_)
        return;
    narrowText_.resize(describedLength_);
    described_->Read(describedFrom_, describedLength_, narrowText_.data());
    // Only now may the source go, since its bytes have been read. Length() asks described_ first,
    // so from here on it measures narrowText_.
    described_.reset();
    describedFrom_ = 0;
    describedLength_ = 0;
}

std::size_t TextChunk::RunIndexAt(std::uint32_t i) const
{
    // Finds the first run that starts after i and steps back one. With runs at 0, 5 and 9, i = 5
    // finds the run at 9 and gives index 1. Without runs the result is 0, which is no valid index,
    // so callers check for that.
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), i,
                                        [](std::uint32_t offset, const FormatRun &run) { return offset < run.offset; });
    return after == runs_.begin() ? 0 : std::size_t(after - runs_.begin() - 1);
}

TextSpan TextChunk::Span(std::size_t run, std::uint32_t from, std::uint32_t to) const
{
    // `run` gives only the format; `from` and `to` are taken as they are, so the caller cuts them
    // to the run. The pointer leads into the chunk's own string and may dangle after the next
    // edit.
    TextSpan span;
    span.length = to - from;
    span.format = runs_[run].format;
    if (wide_)
        span.wide = wideText_.data() + from;
    else
        span.narrow = narrowText_.data() + from;
    return span;
}

void TextChunk::AppendText(std::uint32_t from, std::uint32_t to, std::u16string &out) const
{
    if (described_) {
        std::string bytes(to - from, '\0');
        described_->Read(describedFrom_ + from, bytes.size(), bytes.data());
        base::AppendWindows1252(bytes, out);
    } else if (wide_)
        out.append(wideText_, from, to - from);
    else
        base::AppendWindows1252(std::string_view(narrowText_).substr(from, to - from), out);
}

std::uint32_t TextChunk::CountBreaks(std::string_view text)
{
    // memchr runs at memory speed over the long stretches without a break, which lists are.
    std::uint32_t count = 0;
    const char *at = text.data();
    const char *const end = at + text.size();
    while ((at = static_cast<const char *>(std::memchr(at, '\n', std::size_t(end - at)))) != nullptr) {
        ++count;
        ++at;
    }
    return count;
}

std::uint32_t TextChunk::CountBreaks(std::u16string_view text)
{
    return std::uint32_t(std::count(text.begin(), text.end(), u'\n'));
}

void TextChunk::Reserve(std::uint32_t length)
{
    // The length is the whole chunk's, in characters, not an addition to what is there.
    Own();
    if (wide_)
        wideText_.reserve(length);
    else
        narrowText_.reserve(length);
}

void TextChunk::ShrinkToFit()
{
    narrowText_.shrink_to_fit();
    wideText_.shrink_to_fit();
    runs_.shrink_to_fit();
}

// Offsets must come in ascending order, as only the last run is looked at. With runs 0:A and 5:B,
// adding 5:A drops B, and the second call finds A at the back and adds nothing, leaving 0:A alone.
void TextChunk::AddRun(std::uint32_t offset, FormatId format)
{
    if (!runs_.empty() && runs_.back().format == format)
        return;
    if (!runs_.empty() && runs_.back().offset == offset) {
        // The last run is still empty: it takes the new format, or goes if it joins the one before.
        runs_.pop_back();
        AddRun(offset, format);
        return;
    }
    runs_.push_back(FormatRun{offset, format});
}

void TextChunk::Widen()
{
    Own();
    std::u16string text;
    // Taking the capacity rather than the size carries room asked for with Reserve over to the
    // wide text.
    text.reserve(std::max<std::size_t>(narrowText_.capacity(), narrowText_.size()));
    base::AppendWindows1252(narrowText_, text);
    wideText_ = std::move(text);
    // The swap frees the narrow buffer, which clear() could keep. The break count needs no change,
    // as '\n' is one character in both forms.
    std::string().swap(narrowText_);
    wide_ = true;
}

void TextChunk::AppendWindows1252(std::string_view bytes, FormatId format)
{
    if (bytes.empty())
        return;
    Own();
    // The run goes in before the text, while Length() is still the offset where the new text will
    // start.
    AddRun(Length(), format);
    if (wide_)
        base::AppendWindows1252(bytes, wideText_);
    else
        narrowText_.append(bytes);
    breaks_ += CountBreaks(bytes);
}

void TextChunk::Append(std::u16string_view text, FormatId format)
{
    if (text.empty())
        return;
    Own();
    if (!wide_) {
        // Most text has a Windows-1252 byte for every character: encode it straight in.
        const std::size_t before = narrowText_.size();
        std::size_t i = 0;
        for (; i < text.size(); ++i) {
            const int byte = base::EncodeWindows1252(text[i]);
            if (byte < 0)
                break;
            narrowText_.push_back(char(byte));
        }
        if (i == text.size()) {
            AddRun(std::uint32_t(before), format);
            breaks_ += CountBreaks(text);
            return;
        }
        // Takes back the characters written before the one that did not fit, or they would stand
        // twice: of "ab" followed by a Cyrillic letter, "ab" is already in. The whole text is then
        // appended as UTF-16.
        narrowText_.resize(before);
        Widen();
    }
    AddRun(Length(), format);
    wideText_.append(text);
    breaks_ += CountBreaks(text);
}

void TextChunk::AppendPart(const TextChunk &other, std::uint32_t from, std::uint32_t to,
                           const std::vector<FormatId> *remap)
{
    if (from >= to)
        return;
    if (other.described_) {
        // `remap` is indexed by the old format number, so it needs an entry for each format met in
        // the part.
        const FormatId format = remap ? (*remap)[other.runs_[0].format] : other.runs_[0].format;
        // A stretch of a described text stays described in a chunk of its own; anywhere else
        // its bytes are written out.
        if (Length() == 0) {
            *this = TextChunk(other.described_, other.describedFrom_ + from, to - from, format);
            return;
        }
        std::string bytes(to - from, '\0');
        other.described_->Read(other.describedFrom_ + from, bytes.size(), bytes.data());
        AppendWindows1252(bytes, format);
        return;
    }
    Own();
    // Wide text cannot go into a narrow chunk, so this one is widened first; narrow text going
    // into a wide chunk is decoded below.
    if (other.wide_ && !wide_)
        Widen();
    // Walks the runs that overlap [from, to). With runs at 0, 5 and 9, the part [3, 7) takes 3 to
    // 5 from the first and 5 to 7 from the second, and stops at the third.
    for (std::size_t run = other.RunIndexAt(from); run < other.runs_.size() && other.runs_[run].offset < to; ++run) {
        const std::uint32_t start = std::max(from, other.runs_[run].offset);
        const std::uint32_t end = std::min(to, other.RunEnd(run));
        const FormatId format = other.runs_[run].format;
        // Joining is judged by the new numbers, so two formats that map to one become a single
        // run.
        AddRun(Length(), remap ? (*remap)[format] : format);
        if (other.wide_) {
            const std::u16string_view part(other.wideText_.data() + start, end - start);
            wideText_.append(part);
            breaks_ += CountBreaks(part);
        } else {
            const std::string_view part(other.narrowText_.data() + start, end - start);
            if (wide_)
                base::AppendWindows1252(part, wideText_);
            else
                narrowText_.append(part);
            breaks_ += CountBreaks(part);
        }
    }
}

void TextChunk::Insert(std::uint32_t at, std::u16string_view text, FormatId format)
{
    if (text.empty())
        return;
    Own();
    const std::uint32_t length = std::uint32_t(text.size());
    if (!wide_) {
        // Encoded aside first, so that narrowText_ is untouched if some character does not fit.
        std::string bytes(text.size(), '\0');
        bool narrow = true;
        for (std::size_t i = 0; i < text.size() && narrow; ++i) {
            const int byte = base::EncodeWindows1252(text[i]);
            narrow = byte >= 0;
            bytes[i] = char(byte);
        }
        if (narrow)
            narrowText_.insert(at, bytes);
        else
            Widen();
    }
    // Tested anew rather than as an else, because Widen above may just have made the chunk wide.
    if (wide_)
        wideText_.insert(at, text.data(), text.size());
    breaks_ += CountBreaks(text);

    // The runs before `at` stay, the inserted text gets its own, and the rest moves on.
    std::vector<FormatRun> runs;
    // Splitting a run around the new text adds at most two runs. The swap hands this reserved
    // buffer to runs_ and leaves the old runs here to be read.
    runs.reserve(runs_.size() + 2);
    std::swap(runs, runs_);
    const std::uint32_t oldLength = Length() - length;
    bool inserted = false;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::uint32_t start = runs[i].offset;
        const std::uint32_t end = i + 1 < runs.size() ? runs[i + 1].offset : oldLength;
        // Takes runs that end by `at`, and the one that straddles it, which is cut in two. With
        // 0:A and 5:B over 10 characters, inserting 3 of C at 7 gives 0:A, 5:B, 7:C, 10:B.
        if (end <= at || (start < at && !inserted)) {
            AddRun(start, runs[i].format);
            if (start < at && at < end) {
                AddRun(at, format);
                AddRun(at + length, runs[i].format);
                inserted = true;
            }
            continue;
        }
        if (!inserted) {
            AddRun(at, format);
            inserted = true;
        }
        AddRun(start + length, runs[i].format);
    }
    // Reached when the text goes in at the very end, or into a chunk without runs.
    if (!inserted)
        AddRun(at, format);
}

void TextChunk::Erase(std::uint32_t from, std::uint32_t to)
{
    if (from >= to)
        return;
    Own();
    if (wide_) {
        // Breaks are counted before the erase, while the characters are still there.
        breaks_ -= CountBreaks(std::u16string_view(wideText_).substr(from, to - from));
        wideText_.erase(from, to - from);
    } else {
        breaks_ -= CountBreaks(std::string_view(narrowText_).substr(from, to - from));
        narrowText_.erase(from, to - from);
    }
    const std::uint32_t removed = to - from;
    // Maps an old offset to its new one; those inside the erased stretch fall on `from`. Erasing
    // [3, 9) from 12 characters with runs at 0, 4 and 8 moves them to 0, 3 and 3, and the end to
    // 6. The middle run is then empty and is dropped below.
    const auto moved = [&](std::uint32_t offset) { return offset <= from ? offset : offset >= to ? offset - removed : from; };
    std::vector<FormatRun> runs;
    std::swap(runs, runs_);
    const std::uint32_t oldLength = Length() + removed;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::uint32_t start = moved(runs[i].offset);
        const std::uint32_t end = moved(i + 1 < runs.size() ? runs[i + 1].offset : oldLength);
        if (start < end)
            AddRun(start, runs[i].format);
    }
}

TextChunk TextChunk::SplitOff(std::uint32_t at)
{
    TextChunk tail;
    tail.AppendPart(*this, at, Length());
    // A described chunk only gets shorter, and its tail is described too, so no bytes are written
    // out; Erase would call Own.
    if (described_)
        describedLength_ = at;
    else
        Erase(at, Length());
    return tail;
}

void TextChunk::CheckInvariants() const
{
    QUORVANE_PROMISE(!wide_ || narrowText_.empty(), "a wide chunk keeps no narrow text");
    if (described_) {
        QUORVANE_PROMISE(runs_.size() == 1 && runs_[0].offset == 0, "a described chunk is one run");
        QUORVANE_PROMISE(narrowText_.empty() && wideText_.empty(), "a described chunk holds no text of its own");
        return;
    }
    QUORVANE_PROMISE(Length() == 0 || (!runs_.empty() && runs_[0].offset == 0), "the runs cover the text from its start");
    for (std::size_t run = 0; run < runs_.size(); ++run) {
        // A run at 0 may remain in an empty chunk, such as one made for a described stretch of
        // length 0.
        QUORVANE_PROMISE(runs_[run].offset < Length() || (run == 0 && Length() == 0), "a run starts within the text");
        QUORVANE_PROMISE(run == 0 || (runs_[run - 1].offset < runs_[run].offset && runs_[run - 1].format != runs_[run].format),
              "runs are in order, neighbours of one format joined");
    }
    QUORVANE_PROMISE(breaks_ == (wide_ ? CountBreaks(wideText_) : CountBreaks(narrowText_)), "breaks are counted as they are");
}

} // namespace pane::store
