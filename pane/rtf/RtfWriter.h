#pragma once

#include "pane/store/Document.h"

#include <functional>
#include <string>
#include <string_view>

namespace pane::rtf {

// Takes the RTF text piece by piece; returns false when it cannot take more (a write error),
// which ends the writing.
using RtfSink = std::function<bool(std::string_view)>;

// The font the pane shows text in when its format names none, so that the file names it.
struct PaneFont {
    std::u16string family;   // empty: none is named
    int charset = 0;         // RTF's \fcharset
    int halfPoints = 0;      // 0: no size is given
};

// A complete RTF document in code page 1252: a font table of the fonts in use, the pane's own
// among them as the default font and the document's default characters, a colour table when
// a run has a colour or a highlight, every paragraph opened by \pard and its format and ended
// by \par. Characters of Windows-1252
// above ASCII are written as \'hh (the optional hyphen as \-), all others as \uN: a lone one
// with '?' as the 8-bit fallback, a run of them inside a group with no fallback (\uc0), so
// that a text in another script costs 5 to 8 bytes a character. The text goes to `sink` in
// pieces of about a megabyte, so a long list is never held twice. Returns false when the sink
// refused a piece.
bool WriteRtf(const store::Document &document, const RtfSink &sink, const PaneFont &paneFont = {});

// The same, as one string.
std::string WriteRtf(const store::Document &document, const PaneFont &paneFont = {});

} // namespace pane::rtf
