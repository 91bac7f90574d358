#pragma once

#include "RichDocument.h"

#include <string_view>

namespace rtf {

// Plain 8-bit Windows-1252 text: CR LF, LF and CR each end a paragraph.
RichDocument ReadPlainText(std::string_view bytes);

} // namespace rtf
