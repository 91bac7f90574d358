#pragma once

#include "base/TextRecognizer.h"
#include "pane/rtf/RtfWriter.h"
#include "pane/store/Document.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace pane::formats {

// Every format the pane's text is read in or written in, named once, with the readers and
// writers of pane/rtf behind each. Which format a file, a copy or a paste is in is chosen in
// FileFormat.h and ClipboardFormats.h, and nowhere else.
enum class Format {
    kRtf,               // read and written: the results file, and rich text on the clipboard
    kWindows1252Text,   // read: a file that is no RTF
    kUtf8Text,          // written: the clipboard's plain text (another program's is Qt's to decode)
};
inline constexpr std::size_t kFormatCount = 3;

// Reads `bytes` in `format` into a document, a run that `recognizer` describes referred to.
// Nothing when the bytes are not of it (RTF without its mark, or RTF that the reader gives up
// on). Only the formats the pane reads are asked for.
std::optional<store::Document> Read(Format format, std::string_view bytes, const base::TextRecognizer *recognizer = nullptr);

// Writes `document` in `format` to `sink` a piece at a time, so that a long list is never held
// twice; `paneFont` is the font RTF names for text whose format names none. Returns false when
// the sink refused a piece. Only the formats the pane writes are asked for.
bool Write(Format format, const store::Document &document, const rtf::RtfSink &sink, const rtf::PaneFont &paneFont = {});

// The MIME types that stand for `format` on a clipboard, the one it is offered under first;
// none for a format that never goes there.
std::span<const std::string_view> MimeTypesOf(Format format);

} // namespace pane::formats
