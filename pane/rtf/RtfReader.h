#pragma once

#include "base/TextRecognizer.h"
#include "pane/store/Document.h"

#include <optional>
#include <string_view>

namespace pane::rtf {

// Reads RTF as word processors write it, keeping the text and the character formatting that
// the pane holds. Returns nothing when the bytes are not RTF or when it gives up on them
// (groups nested so deep, each changing the state, that they would cost more than a few times
// the file). Linear in the size of the input, with no recursion, and holding a
// few times its size at most whatever its shape; text in the document's code page goes into
// the document without being widened; a run of it that `recognizer` describes is referred to.
std::optional<store::Document> ReadRtf(std::string_view bytes, const base::TextRecognizer *recognizer = nullptr);

// The content of a results file: RTF, or plain Windows-1252 text when the bytes are not RTF
// or the RTF reader gives up on them.
store::Document ReadRichText(std::string_view bytes, const base::TextRecognizer *recognizer = nullptr);

// The start of what ReadRichText makes of `bytes`, read from their first `head` bytes only, as
// a big file's start is shown while the rest is read: its text is that of the whole file's
// start up to the last characters, which the cut may change. Nothing when that start is
// shorter than `atLeast` characters.
std::optional<store::Document> ReadRichTextStart(std::string_view bytes, std::size_t head, Position atLeast);

} // namespace pane::rtf
