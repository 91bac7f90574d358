#pragma once

#include <string_view>

namespace base {

// Tells the system that `bytes`, a stretch of a mapped file, are to be read soon, so that
// where they are not in memory yet their reading from disk starts now, beside the work on the
// bytes before them, rather than a page at a time as they are first touched. Nothing more:
// the bytes read the same either way.
void ReadSoon(std::string_view bytes);

} // namespace base
