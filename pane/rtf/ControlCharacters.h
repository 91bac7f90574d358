#pragma once

#include <cstddef>
#include <string_view>

namespace pane::rtf {

// A character that never goes into the pane from a file: a control character other than the
// tab and the line ends (which end paragraphs, or lines of a paragraph).
constexpr bool IsUnshownControl(char32_t c) { return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F; }

// The first such character of 8-bit text at or after `from`, or the text's end; with
// `carriageReturns`, a CR too (in RTF a CR is no text: only an escape can bring one). A file is
// mostly long runs of plain bytes, so the scan takes sixteen bytes a step (ByteScan.h).
std::size_t NextControlCharacter(std::string_view text, std::size_t from, bool carriageReturns);

} // namespace pane::rtf
