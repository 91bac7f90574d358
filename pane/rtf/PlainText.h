#pragma once

#include "base/TextRecognizer.h"
#include "pane/store/Document.h"

#include <string_view>

namespace pane::rtf {

// Plain 8-bit Windows-1252 text: CR LF, LF and CR each end a paragraph, and a line end at
// the very end ends the last line rather than starting an empty one; control characters other
// than the tab are left out. A line that `recognizer` describes is referred to.
store::Document ReadPlainText(std::string_view bytes, const base::TextRecognizer *recognizer = nullptr);

} // namespace pane::rtf
