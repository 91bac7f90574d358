#pragma once

#include "base/TextRecognizer.h"
#include "pane/store/Document.h"

#include <memory>
#include <string_view>
#include <vector>

namespace pane::store {

// Builds a document from start to end, as a file reader or a search result arrives: text
// goes straight into full-size chunks, one byte a character while it can. Held text that the
// memory left cannot take throws base::MemoryRefused.
class DocumentBuilder {
public:
    DocumentBuilder();
    // Builds with an existing table, so that the result's format numbers are the table's own.
    explicit DocumentBuilder(std::shared_ptr<FormatTable> formats);

    // Windows-1252 runs that `recognizer` describes are referred to through the description.
    void DescribeWith(const base::TextRecognizer *recognizer) { recognizer_ = recognizer; }

    FormatId Intern(const CharFormat &format) { return formats_->Intern(format); }
    Position Length() const { return length_; }

    void AppendWindows1252(std::string_view bytes, FormatId format);
    void Append(std::u16string_view text, FormatId format);
    void AppendParagraphBreak(FormatId format);
    // Windows-1252 text whose line ends (CR LF, CR or LF) each end a paragraph.
    void AppendWindows1252Lines(std::string_view bytes, FormatId format);
    // A described text, or its stretch [from, from + length), referred to rather than copied.
    void AppendDescribed(const std::shared_ptr<const base::DescribedText> &text, FormatId format);
    void AppendDescribed(const std::shared_ptr<const base::DescribedText> &text, std::int64_t from, std::int64_t length,
                         FormatId format);
    // A chunk filled elsewhere, in this builder's formats, as the document's next chunk.
    void AppendChunk(std::unique_ptr<TextChunk> chunk);

    Document Finish();
    Fragment FinishFragment();

private:
    // Room in the chunk being filled, starting a new one when it is full or when the text's
    // width changes and the chunk is already long enough to stand alone.
    TextChunk &ChunkFor(bool wideText);
    // Windows-1252 text held in the chunks, not offered to the recognizer.
    void AppendHeld(std::string_view bytes, FormatId format);
    // Windows-1252 text offered to the recognizer: its described stretches referred to, the
    // rest held.
    void AppendRecognized(std::string_view bytes, FormatId format);
    // The described stretches of bytes[start, end), the bytes before each held from `held` on,
    // which moves past them.
    void AppendDescribedIn(std::string_view bytes, std::size_t start, std::size_t end, std::size_t &held, FormatId format);
    void Seal();

    std::shared_ptr<FormatTable> formats_;
    const base::TextRecognizer *recognizer_ = nullptr;
    std::vector<std::shared_ptr<const TextChunk>> chunks_;
    std::unique_ptr<TextChunk> current_;
    std::size_t chunksMade_ = 0;
    Position length_ = 0;
};

} // namespace pane::store
