#pragma once

#include "pane/store/Document.h"

#include <functional>
#include <string>
#include <string_view>

namespace pane::rtf {

// Takes the RTF text piece by piece; returns false when it cannot take more (a write error),
// which ends the writing.
using RtfSink = std::function<bool(std::string_view)>;

// A complete RTF document in code page 1252: a font table of the fonts in use, a colour
// table when a run has a colour, every paragraph ended by \par. Characters of Windows-1252
// above ASCII are written as \'hh (the optional hyphen as \-), all others as \uN: a lone one
// with '?' as the 8-bit fallback, a run of them inside a group with no fallback (\uc0), so
// that a text in another script costs 5 to 8 bytes a character. The text goes to `sink` in
// pieces of about a megabyte, so a long list is never held twice. Returns false when the sink
// refused a piece.
bool WriteRtf(const store::Document &document, const RtfSink &sink);

// The same, as one string.
std::string WriteRtf(const store::Document &document);

} // namespace pane::rtf
