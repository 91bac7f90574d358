#pragma once

#include "pane/formats/Format.h"

#include <optional>
#include <span>
#include <string_view>

namespace pane::formats {

// A format under one of the MIME types that stand for it.
struct ClipboardFormat {
    std::string_view mimeType;
    Format format;
};

// What the pane's copy is offered as, every MIME type of its plain text (UTF-8), then of RTF.
std::span<const ClipboardFormat> Offered();
// The format the copy is offered in under `mimeType`; nothing for a type it is not offered as.
std::optional<Format> OfferedFormatOf(std::string_view mimeType);

// What a paste takes of another program's data: the first of these that it offers and that
// reads. RTF first, for it keeps the formatting; then text.
std::span<const ClipboardFormat> PasteOrder();
// The format a paste takes as the window system's text, decoded by Qt (which knows each
// system's names for text), in the format typed at the caret.
inline constexpr Format kPastedText = Format::kUtf8Text;

// A long copy is served in pieces, on X11, to a reader that asks for its plain text by X11's
// own name for UTF-8 text.
inline constexpr Format kServedInPieces = Format::kUtf8Text;
inline constexpr std::string_view kServedInPiecesTarget = "UTF8_STRING";

} // namespace pane::formats
