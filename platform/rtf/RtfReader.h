#pragma once

#include "RichDocument.h"

#include <optional>
#include <string_view>

namespace rtf {

// Reads RTF as word processors write it, keeping the text and the character formatting that
// the pane holds. Returns nothing when the bytes are not RTF or when it gives up on them
// (groups nested too deep). Linear in the size of the input, with no recursion.
std::optional<RichDocument> ReadRtf(std::string_view bytes);

// The content of a results file: RTF, or plain Windows-1252 text when the bytes are not RTF
// or the RTF reader gives up on them.
RichDocument ReadRichText(std::string_view bytes);

} // namespace rtf
