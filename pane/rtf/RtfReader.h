#pragma once

#include "base/TextRecognizer.h"
#include "pane/store/Document.h"

#include <optional>
#include <string_view>

namespace pane::rtf {

// Whether the bytes start as RTF does, "{\rtf".
bool HasRtfMark(std::string_view bytes);

// Reads RTF as word processors write it, keeping the text and the character formatting that
// the pane holds. Returns nothing when the bytes are not RTF or when it gives up on them
// (groups nested so deep, each changing the state, that they would cost more than a few times
// the file). Linear in the size of the input, with no recursion, and holding a
// few times its size at most whatever its shape; text in the document's code page goes into
// the document without being widened; a run of it that `recognizer` describes is referred to.
std::optional<store::Document> ReadRtf(std::string_view bytes, const base::TextRecognizer *recognizer = nullptr);

} // namespace pane::rtf
