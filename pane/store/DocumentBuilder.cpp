/*
 * Turns text that arrives in order into a list of chunks, then hands the list over as a Document
 * or a Fragment. Held text goes through ChunkFor into the one open chunk, current_, while
 * described text becomes chunks that refer to it and go straight on the list. Whatever adds to the
 * list directly has to call Seal first, or the text still in current_ would end up after it. Both
 * finishing methods empty the builder but keep its format table, so numbers already interned stay
 * good for what is built next.
 */
#include "pane/store/DocumentBuilder.h"

#include "base/LineEnds.h"
#include "base/MemoryLeft.h"
#include "base/Utf16.h"
#include "base/Windows1252.h"

#include <algorithm>

namespace pane::store {
namespace {

// A chunk this long keeps its own width rather than being widened for a few characters.
constexpr std::uint32_t kStandAloneLength = 4096;

// Held text asks the system for room as it grows, this many chunks (16 MiB of one-byte text) at
// a time, with that much left beside them: a text too long for the memory there is, however
// short its file, is refused as it is read rather than killed for once it is.
constexpr std::size_t kChunksBetweenAsks = 256;
constexpr std::uint64_t kAskedAhead = std::uint64_t(64) << 20;

bool FitsWindows1252(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return base::EncodeWindows1252(c) >= 0; });
}

} // namespace

DocumentBuilder::DocumentBuilder() : DocumentBuilder(std::make_shared<FormatTable>()) {}

DocumentBuilder::DocumentBuilder(std::shared_ptr<FormatTable> formats) : formats_(std::move(formats)) {}

void DocumentBuilder::Seal()
{
    // The move below leaves current_ null, so a second Seal in a row adds no chunk.
    if (!current_)
        return;
    current_->ShrinkToFit();
    chunks_.push_back(std::move(current_));
}

TextChunk &DocumentBuilder::ChunkFor(bool wideText)
{
    // Width alone does not end a short chunk: narrow text after 5000 wide characters starts a new
    // chunk, after 100 it joins the wide one.
    if (current_ && (current_->Length() >= TextChunk::kTargetLength
                     || (current_->IsWide() != wideText && current_->Length() >= kStandAloneLength)))
        Seal();
    if (!current_) {
        // Counts held chunks, not described ones: the 256th is the first to ask, and finishing a
        // document does not start the count again.
        if (++chunksMade_ % kChunksBetweenAsks == 0)
            base::RefuseUnlessMemoryFor(kAskedAhead);
        current_ = std::make_unique<TextChunk>();
        current_->Reserve(TextChunk::kTargetLength);
    }
    return *current_;
}

void DocumentBuilder::AppendWindows1252(std::string_view bytes, FormatId format)
{
    if (recognizer_)
        AppendRecognized(bytes, format);
    else
        AppendHeld(bytes, format);
}

void DocumentBuilder::AppendRecognized(std::string_view bytes, FormatId format)
{
    std::size_t held = 0;
    AppendDescribedIn(bytes, 0, bytes.size(), held, format);
    AppendHeld(bytes.substr(held), format);
}

void DocumentBuilder::AppendDescribedIn(std::string_view bytes, std::size_t start, std::size_t end, std::size_t &held,
                                        FormatId format)
{
    // The recognizer sees a substring, so stretch.at counts from `start`, while `held` counts from
    // the beginning of `bytes`. With start 100, held 40 and a stretch at 10 of length 50, bytes 40
    // to 109 are held, 110 to 159 referred to, and held becomes 160. The stretches must come in
    // ascending order without overlap, or the unsigned length of the held part would wrap.
    for (const base::DescribedStretch &stretch : recognizer_->Describe(bytes.substr(start, end - start))) {
        AppendHeld(bytes.substr(held, start + stretch.at - held), format);
        AppendDescribed(stretch.text, stretch.from, std::int64_t(stretch.length), format);
        held = start + stretch.at + stretch.length;
    }
}

void DocumentBuilder::AppendHeld(std::string_view bytes, FormatId format)
{
    length_ += Position(bytes.size());
    while (!bytes.empty()) {
        TextChunk &chunk = ChunkFor(false);
        // ChunkFor seals a chunk that has reached kTargetLength, so there is room for at least one
        // byte; the min keeps the subtraction from wrapping and the max keeps the loop moving.
        const std::size_t room = TextChunk::kTargetLength - std::min(chunk.Length(), TextChunk::kTargetLength);
        const std::string_view part = bytes.substr(0, std::max<std::size_t>(room, 1));
        chunk.AppendWindows1252(part, format);
        bytes.remove_prefix(part.size());
    }
}

void DocumentBuilder::Append(std::u16string_view text, FormatId format)
{
    length_ += Position(text.size());
    while (!text.empty()) {
        const std::size_t probe = std::min<std::size_t>(text.size(), TextChunk::kTargetLength);
        // The width is judged on as much text as a whole chunk could take, even if less goes into
        // this one, so one character outside Windows-1252 further on already asks for a wide
        // chunk.
        TextChunk &chunk = ChunkFor(!FitsWindows1252(text.substr(0, probe)));
        // With room for one unit and a surrogate pair next, take goes from 1 to 2 and the chunk
        // ends one past kTargetLength, which is why lengths are compared with >= and clamped.
        std::size_t take = std::min<std::size_t>(
            text.size(), std::max<std::size_t>(TextChunk::kTargetLength - std::min(chunk.Length(), TextChunk::kTargetLength), 1));
        // A surrogate pair stays in one chunk.
        if (take < text.size() && base::IsHighSurrogate(text[take - 1]))
            ++take;
        chunk.Append(text.substr(0, take), format);
        text.remove_prefix(take);
    }
}

void DocumentBuilder::AppendParagraphBreak(FormatId format)
{
    AppendWindows1252("\n", format);
}

void DocumentBuilder::AppendWindows1252Lines(std::string_view bytes, FormatId format)
{
    base::WithLineFeeds(bytes, [&](std::string_view piece) {
        if (!recognizer_) {
            AppendHeld(piece, format);
            return;
        }
        // Each line is offered to the recognizer whole; what it does not describe goes in with
        // the lines around, as it would without it.
        std::size_t held = 0;
        // The line feed itself is never offered. It stays beyond `held`, so it goes in with the
        // held bytes before the next stretch, or with the rest after the loop.
        for (std::size_t start = 0;;) {
            const std::size_t end = std::min(piece.find('\n', start), piece.size());
            AppendDescribedIn(piece, start, end, held, format);
            if (end == piece.size())
                break;
            start = end + 1;
        }
        AppendHeld(piece.substr(held), format);
    });
}

void DocumentBuilder::AppendDescribed(const std::shared_ptr<const base::DescribedText> &text, FormatId format)
{
    AppendDescribed(text, 0, text->Length(), format);
}

void DocumentBuilder::AppendDescribed(const std::shared_ptr<const base::DescribedText> &text, std::int64_t from,
                                      std::int64_t length, FormatId format)
{
    if (length <= 0)
        return;
    // The held text before the stretch must be on the list first. An empty stretch has returned
    // already, so it does not cut the open chunk short.
    Seal();
    for (const std::int64_t end = from + length; from < end; from += TextChunk::kTargetLength) {
        const auto piece = std::uint32_t(std::min<std::int64_t>(TextChunk::kTargetLength, end - from));
        chunks_.push_back(std::make_shared<const TextChunk>(text, from, piece, format));
        length_ += piece;
    }
}

void DocumentBuilder::AppendChunk(std::unique_ptr<TextChunk> chunk)
{
    Seal();
    // The length is read before the move empties `chunk`; passing through current_ lets the second
    // Seal trim and list it like any other.
    length_ += chunk->Length();
    current_ = std::move(chunk);
    Seal();
}

Document DocumentBuilder::Finish()
{
    Seal();
    Document document;
    document.formats_ = formats_;
    if (chunks_.empty())
        return document;
    // A document with no text keeps the chunks it was constructed with; otherwise they make way
    // for the builder's. Each entry records the length so far as its start, so chunks of 10 and 5
    // characters start at 0 and 10.
    document.chunks_.clear();
    for (auto &chunk : chunks_) {
        document.chunks_.push_back(Document::Entry{std::move(chunk), document.length_});
        document.length_ += document.chunks_.back().chunk->Length();
    }
    chunks_.clear();
    length_ = 0;
    return document;
}

Fragment DocumentBuilder::FinishFragment()
{
    Seal();
    Fragment fragment;
    fragment.formats_ = formats_;
    fragment.chunks_ = std::move(chunks_);
    fragment.length_ = length_;
    chunks_.clear();
    length_ = 0;
    return fragment;
}

} // namespace pane::store
