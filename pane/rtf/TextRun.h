#pragma once

#include <cstddef>
#include <string_view>

namespace pane::rtf {

// A run of RTF text bytes: where it ends, and where its first control character that never
// shows is (IsUnshownControl, ControlCharacters.h), the run's end when it holds none.
struct TextRun {
    std::size_t end = 0;
    std::size_t firstControl = 0;
};

// The run of RTF text bytes that starts at `from`: it ends at the first '{', '}', '\\', CR or
// LF, or at the input's end. A saved list is one such run as long as the list, so one scan
// finds both its end and its controls, sixteen bytes a step where the processor can
// (ByteScan.h), and a long run on every core.
TextRun TextRunFrom(std::string_view input, std::size_t from);

} // namespace pane::rtf
