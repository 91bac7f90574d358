#pragma once

#include "pane/rtf/RtfWriter.h"
#include "pane/store/Document.h"

namespace pane::rtf {

// The document's text as UTF-8, paragraph breaks as '\n', to `sink` in pieces of about a
// megabyte; a lone surrogate becomes U+FFFD. Windows-1252 text, all of a list, goes across a
// run of ASCII at a time. Returns false when the sink refused a piece.
bool WriteUtf8(const store::Document &document, const RtfSink &sink);

} // namespace pane::rtf
