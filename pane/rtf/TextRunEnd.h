#pragma once

#include <cstddef>
#include <string_view>

namespace pane::rtf {

// Where the run of RTF text bytes that starts at `from` ends: at the first '{', '}', '\\', CR
// or LF, or at the input's end. A saved list is one such run as long as the list, so the scan
// takes sixteen bytes a step where the processor can (ByteScan.h).
std::size_t TextRunEnd(std::string_view input, std::size_t from);

} // namespace pane::rtf
