#include "pane/formats/FileFormat.h"

#include "pane/rtf/RtfReader.h"

namespace pane::formats {

Format SniffedFormat(std::string_view bytes)
{
    return rtf::HasRtfMark(bytes) ? Format::kRtf : Format::kWindows1252Text;
}

store::Document ReadFile(std::string_view bytes, const base::TextRecognizer *recognizer)
{
    if (std::optional<store::Document> document = Read(SniffedFormat(bytes), bytes, recognizer))
        return std::move(*document);
    return *Read(Format::kWindows1252Text, bytes, recognizer);
}

std::optional<store::Document> ReadFileStart(std::string_view bytes, std::size_t head, Position atLeast)
{
    // In the whole file's format: RTF that the reader gives up on within its start shows
    // nothing, for the whole file would then read as plain text.
    std::optional<store::Document> document = Read(SniffedFormat(bytes), bytes.substr(0, head));
    if (!document || document->Length() < atLeast)
        return std::nullopt;
    return document;
}

} // namespace pane::formats
