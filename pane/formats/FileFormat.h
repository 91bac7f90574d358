#pragma once

#include "base/TextRecognizer.h"
#include "pane/formats/Format.h"
#include "pane/store/Document.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace pane::formats {

// The results file is saved as RTF.
inline constexpr Format kSavedFormat = Format::kRtf;

// The format a file's bytes say they are in: RTF by its mark, else Windows-1252 text.
Format SniffedFormat(std::string_view bytes);

// A file's content: read in the format its bytes say, or as Windows-1252 text, which reads
// anything, when the RTF reader gives up on them.
store::Document ReadFile(std::string_view bytes, const base::TextRecognizer *recognizer = nullptr);

// The start of what ReadFile makes of `bytes`, read from their first `head` bytes only, as a
// big file's start is shown while the rest is read: its text is that of the whole file's start
// up to the last characters, which the cut may change. Nothing when that start is shorter than
// `atLeast` characters.
std::optional<store::Document> ReadFileStart(std::string_view bytes, std::size_t head, Position atLeast);

} // namespace pane::formats
