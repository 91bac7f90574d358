/*
 * Keeps a document's text as an ordered list of chunks, each entry holding a chunk and the
 * position where it starts, and carries out reads, paragraph searches and edits on that list. A
 * position is turned into a chunk by binary search over the starts. Edits build replacement
 * chunks, set the new length, put the chunks in with Splice, which renumbers the starts, and then
 * tell the listeners. Chunks may be shared with fragments, so an edit copies a shared chunk before
 * changing it. Paragraph formats travel on the line breaks, except the last paragraph's, which the
 * document holds itself.
 */
#include "pane/store/Document.h"

#include "base/Invariant.h"
#include "base/Utf16.h"
#include "pane/store/DocumentBuilder.h"

#include <algorithm>
#include <cstring>

namespace pane::store {
namespace {

// Where to cut a chunk in two: the middle, moved off a surrogate pair.
std::uint32_t MiddleOf(const TextChunk &chunk)
{
    // With 10 units and a high surrogate at 4, the middle 5 would part the pair, so the cut moves
    // to 6 and both halves stay on the left.
    std::uint32_t middle = chunk.Length() / 2;
    if (middle > 0 && base::IsHighSurrogate(chunk.At(middle - 1)))
        ++middle;
    return middle;
}

} // namespace

std::u16string Fragment::Text() const
{
    std::u16string text;
    text.reserve(std::size_t(length_));
    for (const auto &chunk : chunks_)
        chunk->AppendText(0, chunk->Length(), text);
    return text;
}

void Fragment::Append(const Fragment &next)
{
    if (next.Empty())
        return;
    // The format numbers of `next` are taken as they are, which holds only while both pieces refer
    // to the same table.
    if (!formats_)
        formats_ = next.formats_;
    auto chunk = next.chunks_.begin();
    // The last chunk may still be in use by the document, so the joined text goes into a new chunk
    // rather than being added to the old one. The first chunk of `next` is then skipped in the
    // insertion below.
    if (!chunks_.empty() && chunks_.back()->Length() + (*chunk)->Length() <= TextChunk::kTargetLength) {
        auto joined = std::make_shared<TextChunk>(*chunks_.back());
        joined->AppendPart(**chunk, 0, (*chunk)->Length());
        chunks_.back() = std::move(joined);
        ++chunk;
    }
    chunks_.insert(chunks_.end(), chunk, next.chunks_.end());
    length_ += next.length_;
}

Document::Document() : chunks_{Entry{std::make_shared<TextChunk>(), 0}}, formats_(std::make_shared<FormatTable>()) {}

// Delegates first, so an empty fragment leaves the one empty chunk in place. The table is copied
// whole, which keeps the format numbers in the shared chunks valid while formats added here stay
// out of the fragment's table.
Document::Document(const Fragment &fragment) : Document()
{
    if (fragment.formats_)
        *formats_ = *fragment.formats_;
    lastParagraph_ = fragment.lastParagraph_;
    if (fragment.Empty())
        return;
    chunks_.clear();
    for (const auto &chunk : fragment.chunks_) {
        // The length so far is also the start of the chunk being added, so the entry goes in
        // before the length grows.
        chunks_.push_back(Entry{chunk, length_});
        length_ += chunk->Length();
    }
}

// `at` has to be the position of a character: for Length() the search gives the last chunk, where
// the offset is one past its text.
char16_t Document::At(Position at) const
{
    const Entry &entry = chunks_[ChunkIndexOf(at)];
    return entry.chunk->At(std::uint32_t(at - entry.start));
}

FormatId Document::FormatAt(Position at) const
{
    const Entry &entry = chunks_[ChunkIndexOf(at)];
    return entry.chunk->FormatAt(std::uint32_t(at - entry.start));
}

std::u16string Document::Text(Position from, Position to) const
{
    from = std::clamp<Position>(from, 0, length_);
    to = std::clamp<Position>(to, from, length_);
    std::u16string text;
    text.reserve(std::size_t(to - from));
    // With chunks starting at 0 and 10, the range 8 to 13 takes offsets 8 to 10 of the first and 0
    // to 3 of the second.
    for (std::size_t index = ChunkIndexOf(from); index < chunks_.size() && chunks_[index].start < to; ++index) {
        const Entry &entry = chunks_[index];
        entry.chunk->AppendText(std::uint32_t(std::max(from, entry.start) - entry.start),
                                std::uint32_t(std::min<Position>(to - entry.start, entry.chunk->Length())), text);
    }
    return text;
}

// Visits the chunks in the order WalkSpans does and leaves out the same ones, those whose bytes
// are kept in memory. The two must agree, since the read-ahead hands out bytes in sequence without
// being told which chunk they are for.
std::vector<DescribedReadAhead::Stretch> Document::DescribedStretches(Position from, Position to) const
{
    std::vector<DescribedReadAhead::Stretch> stretches;
    for (std::size_t index = ChunkIndexOf(from); index < chunks_.size() && chunks_[index].start < to; ++index) {
        const TextChunk &chunk = *chunks_[index].chunk;
        if (!chunk.Described() || chunk.Described()->Bytes())
            continue;
        const Position start = chunks_[index].start;
        const Position first = std::max(from, start) - start;
        const Position last = std::min<Position>(to - start, chunk.Length());
        if (first >= last)
            continue;
        // Two chunks that cover 0 to 100 and 100 to 200 of one described text become a single
        // stretch of 200, because the second begins where the first ends.
        const std::int64_t at = chunk.DescribedFrom() + first;
        if (!stretches.empty() && stretches.back().text == chunk.Described()
            && stretches.back().from + stretches.back().length == at)
            stretches.back().length += last - first;
        else
            stretches.push_back({chunk.Described(), at, last - first});
    }
    return stretches;
}

bool Fragment::Intact() const
{
    return std::all_of(chunks_.begin(), chunks_.end(), [](const auto &chunk) { return chunk->Intact(); });
}

bool Document::Intact() const
{
    return std::all_of(chunks_.begin(), chunks_.end(), [](const Entry &entry) { return entry.chunk->Intact(); });
}

std::size_t Document::ChunkIndexOf(Position at) const
{
    // Finds the first chunk starting after `at` and steps back one. With starts 0, 10 and 20,
    // position 9 gives chunk 0 and position 10 gives chunk 1; a position past the end gives the
    // last chunk.
    const auto after = std::upper_bound(chunks_.begin(), chunks_.end(), at,
                                        [](Position position, const Entry &entry) { return position < entry.start; });
    std::size_t index = after == chunks_.begin() ? 0 : std::size_t(after - chunks_.begin() - 1);
    // Only an empty document has an empty chunk, so `at` lies inside the chunk found unless
    // it is the end.
    return std::min(index, chunks_.size() - 1);
}

std::size_t Document::ChunkForInsert(Position at) const
{
    // Text typed at a chunk's end joins that chunk rather than starting the next.
    const std::size_t index = ChunkIndexOf(at);
    // With starts 0 and 10, an insertion at 10 goes to chunk 0 at offset 10. At position 0 there
    // is no chunk before, so the first one takes it.
    return index > 0 && chunks_[index].start == at ? index - 1 : index;
}

Position Document::ParagraphStart(Position at, Position limit) const
{
    at = std::clamp<Position>(at, 0, length_);
    const Position floor = limit < 0 ? 0 : std::max<Position>(at - limit, 0);
    for (std::size_t index = ChunkIndexOf(at);; --index) {
        const TextChunk &chunk = *chunks_[index].chunk;
        const Position start = chunks_[index].start;
        // The count of breaks lets a chunk without any be passed over without reading its text.
        if (chunk.BreakCount() > 0) {
            const std::uint32_t lowest = std::uint32_t(std::max<Position>(floor - start, 0));
            // `i` is the position just after the character tested, so a hit is already the
            // paragraph's first position. In "ab\ncd" a search from 4 finds the break at 2 and
            // gives 3. A break at `at` itself is not looked at, as it ends the paragraph holding
            // `at`.
            for (std::uint32_t i = std::uint32_t(std::min<Position>(at - start, chunk.Length())); i > lowest; --i) {
                if (chunk.At(i - 1) == u'\n')
                    return start + i;
            }
        }
        if (index == 0)
            return 0;
        if (start <= floor)
            return -1;
    }
}

const ParagraphFormat &Document::ParagraphFormatAt(Position at) const
{
    return ParagraphFormatEndingAt(ParagraphEnd(at));
}

const ParagraphFormat &Document::ParagraphFormatEndingAt(Position end) const
{
    // An end before Length() is the position of a break, whose format carries the paragraph's.
    // `end` must come from a search that reached the end, not the -1 of a limited one.
    return end < length_ ? formats_->Get(FormatAt(end)).paragraph.Get() : lastParagraph_.Get();
}

FormatId Document::CharactersOf(FormatId format)
{
    const CharFormat &full = formats_->Get(format);
    // A format with no paragraph part keeps its number, which spares the table a lookup for
    // ordinary typing.
    return full.paragraph.Empty() ? format : formats_->Intern(full.Characters());
}

FormatId Document::BreakFormatFor(FormatId format, Position at)
{
    // Reads the paragraph as it stands, so this has to be asked before the new break goes in.
    // Where the paragraph has the default format, the break needs to carry nothing.
    const ParagraphFormat &paragraph = ParagraphFormatAt(at);
    if (paragraph == ParagraphFormat{})
        return CharactersOf(format);
    CharFormat withParagraph = formats_->Get(format);
    withParagraph.paragraph = ParagraphRef(paragraph);
    return formats_->Intern(withParagraph);
}

bool Document::StartsParagraph(Position at) const
{
    if (at <= 0)
        return true;
    // The character before `at` decides, and it may lie in the chunk before the one holding `at`.
    const Entry &entry = chunks_[ChunkIndexOf(at - 1)];
    return entry.chunk->BreakCount() > 0 && entry.chunk->At(std::uint32_t(at - 1 - entry.start)) == u'\n';
}

Position Document::ParagraphEnd(Position at, Position limit) const
{
    at = std::clamp<Position>(at, 0, length_);
    // In "ab\ncd", a search from 0 with limit 2 reads positions 0 and 1 and gives -1; with limit 3
    // it also reads the break and gives 2.
    const Position ceiling = limit < 0 ? length_ : std::min(at + limit, length_);
    for (std::size_t index = ChunkIndexOf(at); index < chunks_.size() && chunks_[index].start < ceiling; ++index) {
        const TextChunk &chunk = *chunks_[index].chunk;
        const Position start = chunks_[index].start;
        if (chunk.BreakCount() == 0)
            continue;
        const std::uint32_t last = std::uint32_t(std::min<Position>(ceiling - start, chunk.Length()));
        for (std::uint32_t i = std::uint32_t(std::max<Position>(at - start, 0)); i < last; ++i) {
            if (chunk.At(i) == u'\n')
                return start + i;
        }
    }
    // A ceiling at the document's end means the rest was searched in full, so the last paragraph
    // ends there even when a limit was given.
    return ceiling == length_ ? length_ : -1;
}

TextChunk &Document::Mutable(std::size_t index)
{
    std::shared_ptr<const TextChunk> &chunk = chunks_[index].chunk;
    // A chunk that a fragment (the undo history, the clipboard) shares is copied first.
    if (chunk.use_count() > 1)
        chunk = std::make_shared<TextChunk>(*chunk);
    // Casting the const away is sound only because the chunks are created as non-const objects and
    // merely held through const pointers. Call this before taking another pointer to the chunk, or
    // the extra reference forces a copy.
    return const_cast<TextChunk &>(*chunk);
}

void Document::Renumber(std::size_t from)
{
    // Trusts the start of the chunk before `from`, so `from` must be no later than the first chunk
    // whose start may have changed. `from` equal to the chunk count is allowed and changes
    // nothing.
    Position start = from == 0 ? 0 : ChunkEnd(from - 1);
    for (std::size_t index = from; index < chunks_.size(); ++index) {
        chunks_[index].start = start;
        start += chunks_[index].chunk->Length();
    }
}

// Callers set length_ first, so that a listener told from here finds the length and the chunks in
// agreement. Joining happens among `pieces` alone; the chunks on either side of the replaced range
// are left as they are.
void Document::Splice(std::size_t first, std::size_t removed, std::vector<std::shared_ptr<const TextChunk>> pieces)
{
    // Small neighbours are joined, so that edits do not leave a trail of tiny chunks.
    std::vector<Entry> joined;
    joined.reserve(pieces.size());
    for (auto &piece : pieces) {
        if (piece->Length() == 0)
            continue;
        // The earlier piece may be shared with a fragment, so the two are merged into a fresh
        // copy.
        if (!joined.empty() && joined.back().chunk->Length() + piece->Length() <= TextChunk::kTargetLength) {
            auto merged = std::make_shared<TextChunk>(*joined.back().chunk);
            merged->AppendPart(*piece, 0, piece->Length());
            joined.back().chunk = std::move(merged);
        } else {
            joined.push_back(Entry{std::move(piece), 0});
        }
    }
    // When the whole list is being replaced by nothing, an empty chunk goes in, because
    // ChunkIndexOf and the edits count on there being one.
    if (joined.empty() && chunks_.size() == removed)
        joined.push_back(Entry{std::make_shared<TextChunk>(), 0});

    const auto at = chunks_.begin() + std::ptrdiff_t(first);
    const std::size_t inserted = joined.size();
    chunks_.erase(at, at + std::ptrdiff_t(removed));
    chunks_.insert(chunks_.begin() + std::ptrdiff_t(first), std::make_move_iterator(joined.begin()),
                   std::make_move_iterator(joined.end()));
    Renumber(first);
    for (DocumentListener *listener : listeners_)
        listener->ChunksReplaced(first, removed, inserted);
}

void Document::Insert(Position at, std::u16string_view text, FormatId format)
{
    if (text.empty())
        return;
    // Only a break may carry a paragraph format, so the text itself is given the format without
    // it.
    format = CharactersOf(format);
    const FormatId breakFormat = text.find(u'\n') == text.npos ? format : BreakFormatFor(format, at);
    // Long text, and text whose breaks need a format of their own, goes through a fragment. That
    // fragment uses this document's table, so the other Insert has no numbers to translate. What
    // remains is short text in a single format, which can be put straight into one chunk.
    if (text.size() > TextChunk::kTargetLength || breakFormat != format) {
        Insert(at, FragmentOf(text, format, breakFormat));
        return;
    }
    const std::size_t index = ChunkForInsert(at);
    TextChunk &chunk = Mutable(index);
    chunk.Insert(std::uint32_t(at - chunks_[index].start), text, format);
    length_ += Position(text.size());

    // `pieces` and the document's entry now point to the same chunk, so SplitOff through `chunk`
    // shortens it for both.
    std::vector<std::shared_ptr<const TextChunk>> pieces{chunks_[index].chunk};
    if (chunk.Length() > TextChunk::kMaxLength)
        pieces.push_back(std::make_shared<TextChunk>(chunk.SplitOff(MiddleOf(chunk))));
    if (pieces.size() == 1) {
        // The chunk grew in place and its own start has not moved, so just the starts after it are
        // recomputed, without rebuilding the list.
        Renumber(index + 1);
        for (DocumentListener *listener : listeners_)
            listener->ChunksReplaced(index, 1, 1);
    } else {
        Splice(index, 1, std::move(pieces));
    }
    for (DocumentListener *listener : listeners_)
        listener->TextReplaced(at, 0, Position(text.size()));
    QUORVANE_CHECKED(*this);
}

void Document::Insert(Position at, const Fragment &fragment)
{
    if (fragment.Empty())
        return;
    // Another document's format numbers are turned into ours.
    std::vector<FormatId> remap;
    // The old number is the index into `remap`: if the fragment's format 2 is interned here as 5,
    // remap[2] is 5. When both share one table, `remap` stays empty and the numbers are used
    // unchanged.
    if (fragment.formats_ && fragment.formats_.get() != formats_.get()) {
        remap.reserve(fragment.formats_->Size());
        for (FormatId id = 0; id < fragment.formats_->Size(); ++id)
            remap.push_back(formats_->Intern(fragment.formats_->Get(id)));
    }

    const std::size_t index = ChunkForInsert(at);
    const std::uint32_t offset = std::uint32_t(at - chunks_[index].start);
    const std::vector<FormatId> *formatsOf = remap.empty() ? nullptr : &remap;
    std::vector<std::shared_ptr<const TextChunk>> pieces;
    pieces.reserve(fragment.chunks_.size() + 2);
    // Works on a copy, so the chunk in the list, perhaps shared with a fragment, stays whole.
    // SplitOff leaves the text before `offset` in `head` and gives the rest to `tail`.
    auto head = std::make_shared<TextChunk>(*chunks_[index].chunk);
    auto tail = std::make_shared<TextChunk>(head->SplitOff(offset));
    const bool small = head->Length() + fragment.length_ + tail->Length() <= TextChunk::kMaxLength;
    if (small) {
        // A short piece (typing undone, a word pasted) goes into its chunk, not a new one.
        for (const auto &chunk : fragment.chunks_)
            head->AppendPart(*chunk, 0, chunk->Length(), formatsOf);
        // The tail came from this document, so its format numbers are already right and must not
        // go through `remap`.
        head->AppendPart(*tail, 0, tail->Length());
        // The joined text is cut in two once it passes the target length; otherwise the tail is
        // left empty, and Splice drops empty pieces.
        tail = head->Length() > TextChunk::kTargetLength ? std::make_shared<TextChunk>(head->SplitOff(MiddleOf(*head)))
                                                         : std::make_shared<TextChunk>();
        pieces.push_back(std::move(head));
    } else {
        pieces.push_back(std::move(head));
        for (const auto &chunk : fragment.chunks_) {
            // With one table the fragment's chunks are shared, so putting back a large cut copies
            // no text. Otherwise each is copied with its numbers translated, as the fragment still
            // uses the originals.
            if (!formatsOf) {
                pieces.push_back(chunk);
                continue;
            }
            auto copy = std::make_shared<TextChunk>();
            copy->AppendPart(*chunk, 0, chunk->Length(), formatsOf);
            pieces.push_back(std::move(copy));
        }
    }
    pieces.push_back(std::move(tail));
    length_ += fragment.length_;
    Splice(index, 1, std::move(pieces));
    for (DocumentListener *listener : listeners_)
        listener->TextReplaced(at, 0, fragment.length_);
    QUORVANE_CHECKED(*this);
}

Fragment Document::Copy(Position from, Position to) const
{
    from = std::clamp<Position>(from, 0, length_);
    to = std::clamp<Position>(to, from, length_);
    Fragment fragment;
    fragment.formats_ = formats_;
    fragment.length_ = to - from;
    // No break carries this format, so a piece that reaches the end has to bring it along
    // separately.
    if (to == length_)
        fragment.lastParagraph_ = lastParagraph_;
    for (std::size_t index = ChunkIndexOf(from); from < to && index < chunks_.size() && chunks_[index].start < to; ++index) {
        const Entry &entry = chunks_[index];
        const std::uint32_t first = std::uint32_t(std::max(from, entry.start) - entry.start);
        const std::uint32_t last = std::uint32_t(std::min<Position>(to - entry.start, entry.chunk->Length()));
        // A chunk covered in full is shared; at most the two at the ends of the range are copied
        // in part.
        if (first == 0 && last == entry.chunk->Length()) {
            fragment.chunks_.push_back(entry.chunk);
        } else {
            auto part = std::make_shared<TextChunk>();
            part->AppendPart(*entry.chunk, first, last);
            fragment.chunks_.push_back(std::move(part));
        }
    }
    return fragment;
}

void Document::ChangeLastParagraph(ParagraphRef format)
{
    lastParagraph_ = std::move(format);
    for (DocumentListener *listener : listeners_)
        listener->TextReplaced(length_, 0, 0);
}

// "a\nb" becomes "a" in `format`, a break in `breakFormat` and "b" in `format`. When the two
// formats are equal the loop is skipped and the text goes in whole, breaks included.
Fragment Document::FragmentOf(std::u16string_view text, FormatId format, FormatId breakFormat) const
{
    DocumentBuilder builder(formats_);
    for (std::size_t end = text.find(u'\n'); end != text.npos && breakFormat != format; end = text.find(u'\n')) {
        builder.Append(text.substr(0, end), format);
        builder.AppendParagraphBreak(breakFormat);
        text.remove_prefix(end + 1);
    }
    builder.Append(text, format);
    return builder.FinishFragment();
}

Fragment Document::Remove(Position from, Position to)
{
    from = std::clamp<Position>(from, 0, length_);
    to = std::clamp<Position>(to, from, length_);
    // Taken before anything changes. Where it shares a chunk with the document, Mutable below sees
    // the second owner and edits a copy, which keeps the removed text intact.
    Fragment removed = Copy(from, to);
    if (removed.Empty())
        return removed;
    const std::size_t first = ChunkIndexOf(from);
    // `to` is exclusive, so the last character removed is at `to - 1`. With starts 0 and 10,
    // removing 3 to 10 touches chunk 0 alone.
    const std::size_t last = ChunkIndexOf(to - 1);
    std::vector<std::shared_ptr<const TextChunk>> pieces;
    if (first == last) {
        TextChunk &chunk = Mutable(first);
        chunk.Erase(std::uint32_t(from - chunks_[first].start), std::uint32_t(to - chunks_[first].start));
        pieces.push_back(chunks_[first].chunk);
    } else {
        // With starts 0, 10 and 20, removing 5 to 23 keeps offsets 0 to 5 of chunk 0 and those
        // from 3 on of chunk 2. Both go into new chunks, and Splice replaces all three old ones,
        // joining the two if they are small.
        auto head = std::make_shared<TextChunk>();
        head->AppendPart(*chunks_[first].chunk, 0, std::uint32_t(from - chunks_[first].start));
        auto tail = std::make_shared<TextChunk>();
        tail->AppendPart(*chunks_[last].chunk, std::uint32_t(to - chunks_[last].start), chunks_[last].chunk->Length());
        pieces.push_back(std::move(head));
        pieces.push_back(std::move(tail));
    }
    length_ -= removed.length_;
    Splice(first, last - first + 1, std::move(pieces));
    for (DocumentListener *listener : listeners_)
        listener->TextReplaced(from, removed.length_, 0);
    QUORVANE_CHECKED(*this);
    return removed;
}

void Document::ReplaceWith(Document &&other)
{
    // The members are moved one at a time because moving the whole document would replace the
    // listeners too.
    chunks_ = std::move(other.chunks_);
    formats_ = std::move(other.formats_);
    lastParagraph_ = std::move(other.lastParagraph_);
    length_ = other.length_;
    // Moving leaves `other` without chunks or a table, so it is made a valid empty document again.
    // This also clears its list of listeners.
    other = Document();
    QUORVANE_CHECKED(*this);
    for (DocumentListener *listener : listeners_)
        listener->ContentReset();
}

void Document::AddListener(DocumentListener *listener)
{
    // The pointer is not owned: a listener has to be removed before it is destroyed. The list must
    // not change while listeners are being told, as the loops walk it directly.
    listeners_.push_back(listener);
}

void Document::RemoveListener(DocumentListener *listener)
{
    std::erase(listeners_, listener);
}

void Document::CheckInvariants() const
{
    QUORVANE_PROMISE(!chunks_.empty(), "a document has a chunk, empty or not");
    QUORVANE_PROMISE(formats_ != nullptr, "a document has its formats");
    Position start = 0;
    for (const Entry &entry : chunks_) {
        QUORVANE_PROMISE(entry.chunk != nullptr, "every chunk is there");
        QUORVANE_PROMISE(entry.start == start, "a chunk starts where the one before ends");
        // Searches by start rely on this: an empty chunk beside others would share its start with
        // the next one.
        QUORVANE_PROMISE(entry.chunk->Length() > 0 || chunks_.size() == 1, "no empty chunk beside others");
        QUORVANE_PROMISE(entry.chunk->Length() <= TextChunk::kMaxLength, "no chunk past the longest");
        // A format number is an index into the table, so one at or past its size has no format to
        // refer to.
        for (const FormatRun &run : entry.chunk->Runs())
            QUORVANE_PROMISE(run.format < formats_->Size(), "each format is one of the table's");
        entry.chunk->CheckInvariants();
        start += entry.chunk->Length();
    }
    QUORVANE_PROMISE(start == length_, "the chunks add up to the length");
}

} // namespace pane::store
