#pragma once

#include "pane/store/DescribedReadAhead.h"
#include "pane/store/FormatTable.h"
#include "pane/store/Position.h"
#include "pane/store/TextChunk.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace pane::store {

// A piece cut or copied out of a document: its chunks, shared with the document until either
// side changes one (so that copying, cutting and undoing a whole list costs no copy of it),
// and the table its format numbers refer to.
class Fragment {
public:
    Position Length() const { return length_; }
    bool Empty() const { return length_ == 0; }
    std::u16string Text() const;
    const std::vector<std::shared_ptr<const TextChunk>> &Chunks() const { return chunks_; }
    // Whether every chunk still holds the text it was made with.
    bool Intact() const;
    const std::shared_ptr<const FormatTable> &Formats() const { return formats_; }
    // The format of the document's last paragraph, which no break carries, when the piece
    // reaches the document's end.
    const ParagraphRef &LastParagraph() const { return lastParagraph_; }
    // Appends what the same document gave up right after this text, so that edits going on
    // one after another keep what they removed as one piece; a short piece joins the last chunk.
    void Append(const Fragment &next);

private:
    friend class Document;
    friend class DocumentBuilder;
    std::vector<std::shared_ptr<const TextChunk>> chunks_;
    std::shared_ptr<const FormatTable> formats_;
    ParagraphRef lastParagraph_;
    Position length_ = 0;
};

// Told of every change to a document, so that a view can keep what it derived from it.
class DocumentListener {
public:
    virtual ~DocumentListener() = default;
    // Chunks [first, first + removed) were replaced by [first, first + inserted). The text
    // before the edit is untouched, so the first of them still starts where it did.
    virtual void ChunksReplaced(std::size_t first, std::size_t removed, std::size_t inserted) = 0;
    // `removed` characters at `at` were replaced by `inserted` others.
    virtual void TextReplaced(Position at, Position removed, Position inserted) = 0;
    // The whole content was replaced.
    virtual void ContentReset() = 0;
};

// The pane's content: its text in chunks, each with its formatting, and the formats'
// table. Positions run from 0 to Length(); paragraphs are separated by '\n'.
// On threads (base/THREADS.md): only the thread that owns a document changes it; another
// thread is given a copy that shares its chunks (Copy, a Fragment), which no edit of the
// original changes, since a shared chunk is copied before it is edited (Mutable).
class Document {
public:
    // The longest span a walk gives of a described chunk.
    static constexpr std::uint32_t kDescribedPiece = 4096;

    Document();
    // A document of a fragment's content (its chunks shared, its formats copied).
    explicit Document(const Fragment &fragment);
    Document(Document &&) noexcept = default;
    Document &operator=(Document &&) noexcept = default;

    Position Length() const { return length_; }
    // Whether every chunk still holds the text it was made with: where text kept elsewhere was
    // lost, the document must not be saved or copied as the user's text.
    bool Intact() const;
    FormatTable &Formats() { return *formats_; }
    const FormatTable &Formats() const { return *formats_; }

    char16_t At(Position at) const;
    FormatId FormatAt(Position at) const;
    std::u16string Text(Position from, Position to) const;
    std::u16string Text() const { return Text(0, length_); }

    // Calls visit(start, span) for each stretch of [from, to) in one chunk and one format, in
    // order; a visitor that returns bool stops the walk by returning false. A span lasts until
    // the visitor returns.
    template <class Visit> void ForEachSpan(Position from, Position to, Visit visit) const;
    // The same for a walk over much of the document (a save, a copy): described text comes in
    // spans of up to a chunk, written out ahead of the visitor on other threads.
    template <class Visit> void ForEachSpanAhead(Position from, Position to, Visit visit) const;

    // The format of the paragraph holding `at`: the one its break carries, or the last
    // paragraph's, which no break ends.
    const ParagraphFormat &ParagraphFormatAt(Position at) const;
    // The same, given the paragraph's end (ParagraphEnd).
    const ParagraphFormat &ParagraphFormatEndingAt(Position end) const;
    const ParagraphRef &LastParagraph() const { return lastParagraph_; }
    void SetLastParagraph(ParagraphRef format) { lastParagraph_ = std::move(format); }
    // The same as an edit: the listeners hear of it as of an edit at the end.
    void ChangeLastParagraph(ParagraphRef format);
    // `format` without what only a break carries, for text typed or pasted.
    FormatId CharactersOf(FormatId format);
    // `format` for a break typed or pasted at `at`: the new paragraph takes the format of the
    // one it was split from.
    FormatId BreakFormatFor(FormatId format, Position at);

    // The first position of the paragraph holding `at`, and the position of its break (or the
    // end). With a limit, only that many characters are searched, and -1 means "farther".
    Position ParagraphStart(Position at, Position limit = -1) const;
    // Whether a paragraph starts at `at`: read only where a paragraph break may be.
    bool StartsParagraph(Position at) const;
    Position ParagraphEnd(Position at, Position limit = -1) const;

    // The chunks, for views that keep something per chunk.
    std::size_t ChunkCount() const { return chunks_.size(); }
    const TextChunk &Chunk(std::size_t index) const { return *chunks_[index].chunk; }
    Position ChunkStart(std::size_t index) const { return chunks_[index].start; }
    Position ChunkEnd(std::size_t index) const { return chunks_[index].start + chunks_[index].chunk->Length(); }
    // The chunk holding the character at `at` (the last chunk for the end).
    std::size_t ChunkIndexOf(Position at) const;

    // Edits. Each tells the listeners. Inserted text's breaks split the paragraph they fall
    // in, both parts keeping its format.
    void Insert(Position at, std::u16string_view text, FormatId format);
    void Insert(Position at, const Fragment &fragment);
    Fragment Remove(Position from, Position to);
    Fragment Copy(Position from, Position to) const;
    // A fragment of this document's formats holding `text` in `format`, its breaks in
    // `breakFormat`, for an edit to come. It only reads the format table, so that a worker can
    // make a long one.
    Fragment FragmentOf(std::u16string_view text, FormatId format, FormatId breakFormat) const;
    // Takes the other's content, keeping this document's listeners.
    void ReplaceWith(Document &&other);

    void AddListener(DocumentListener *listener);
    void RemoveListener(DocumentListener *listener);

    // Ends the program if the document breaks what it promises: at least one chunk, none empty
    // unless it is the only one, none past the longest, each starting where the one before
    // ends, the lengths adding up, every format number one of the table's, each chunk sound.
    void CheckInvariants() const;

private:
    friend class DocumentBuilder;
    struct Entry {
        std::shared_ptr<const TextChunk> chunk;
        Position start;
    };

    TextChunk &Mutable(std::size_t index);
    std::size_t ChunkForInsert(Position at) const;
    // Puts `pieces` in place of chunks [first, first + removed), joining small neighbours.
    void Splice(std::size_t first, std::size_t removed, std::vector<std::shared_ptr<const TextChunk>> pieces);
    void Renumber(std::size_t from);

    // Calls visit as ForEachSpan says, with the bytes of described chunks that are made as they
    // are read from `described`, asked for the described text at a chunk's position and the most
    // it may give.
    template <class Visit, class Described> void WalkSpans(Position from, Position to, Visit visit, Described described) const;
    // The described stretches of [from, to) that are made as they are read, in order, those that
    // follow each other in one described text as one.
    std::vector<DescribedReadAhead::Stretch> DescribedStretches(Position from, Position to) const;

    std::vector<Entry> chunks_;   // never empty: an empty document has one empty chunk
    std::shared_ptr<FormatTable> formats_;
    ParagraphRef lastParagraph_;   // the last paragraph has no break to carry it
    Position length_ = 0;
    std::vector<DocumentListener *> listeners_;
};

template <class Visit> void Document::ForEachSpan(Position from, Position to, Visit visit) const
{
    // A described chunk's bytes are written out a piece at a time, so that a walk that stops
    // after a line costs a line, not a chunk.
    char piece[kDescribedPiece];
    WalkSpans(from, to, visit, [&](const TextChunk &chunk, std::uint32_t at, std::uint32_t most) {
        const std::uint32_t length = std::min(most, kDescribedPiece);
        chunk.Described()->Read(chunk.DescribedFrom() + at, length, piece);
        return std::string_view(piece, length);
    });
}

template <class Visit> void Document::ForEachSpanAhead(Position from, Position to, Visit visit) const
{
    std::vector<DescribedReadAhead::Stretch> stretches = DescribedStretches(from, to);
    // Less than a piece to make is made as it is read, without threads.
    std::int64_t described = 0;
    for (const DescribedReadAhead::Stretch &stretch : stretches)
        described += stretch.length;
    if (described < std::int64_t(DescribedReadAhead::PieceLength())) {
        ForEachSpan(from, to, visit);
        return;
    }
    DescribedReadAhead ahead(std::move(stretches));
    WalkSpans(from, to, visit, [&](const TextChunk &, std::uint32_t, std::uint32_t most) { return ahead.Next(most); });
}

template <class Visit, class Described> void Document::WalkSpans(Position from, Position to, Visit visit, Described described) const
{
    if (from >= to)
        return;
    // Returns false when the visitor stops the walk.
    const auto give = [&](Position at, const TextSpan &span) {
        if constexpr (std::is_same_v<decltype(visit(at, span)), bool>)
            return visit(at, span);
        else
            return visit(at, span), true;
    };
    for (std::size_t index = ChunkIndexOf(from); index < chunks_.size() && chunks_[index].start < to; ++index) {
        const TextChunk &chunk = *chunks_[index].chunk;
        const Position start = chunks_[index].start;
        const std::uint32_t first = std::uint32_t(std::max(from, start) - start);
        const std::uint32_t last = std::uint32_t(std::min<Position>(to - start, chunk.Length()));
        if (chunk.Described()) {
            // Bytes kept in memory are read where they lie.
            if (const char *kept = chunk.Described()->Bytes()) {
                TextSpan span;
                span.length = last - first;
                span.narrow = kept + chunk.DescribedFrom() + first;
                span.format = chunk.Runs().front().format;
                if (first < last && !give(start + first, span))
                    return;
                continue;
            }
            for (std::uint32_t at = first; at < last;) {
                const std::string_view bytes = described(chunk, at, last - at);
                if (bytes.empty())
                    return;
                TextSpan span;
                span.length = std::uint32_t(bytes.size());
                span.narrow = bytes.data();
                span.format = chunk.Runs().front().format;
                if (!give(start + at, span))
                    return;
                at += span.length;
            }
            continue;
        }
        for (std::size_t run = chunk.RunIndexAt(first); run < chunk.Runs().size() && chunk.Runs()[run].offset < last; ++run) {
            const std::uint32_t spanFrom = std::max(first, chunk.Runs()[run].offset);
            const std::uint32_t spanTo = std::min(last, chunk.RunEnd(run));
            if (spanFrom < spanTo && !give(start + spanFrom, chunk.Span(run, spanFrom, spanTo)))
                return;
        }
    }
}

} // namespace pane::store
