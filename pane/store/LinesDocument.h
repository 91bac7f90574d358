#pragma once

#include "pane/store/Document.h"

#include <cstddef>
#include <string_view>

namespace pane::store {

// The document of a Windows-1252 text whose line ends (CR LF, CR or LF) each end a paragraph,
// as a list of primes is put in the pane. The chunks of a long text with no CR are filled on
// every core: copying a list of gigabytes into fresh memory is mostly the memory's first
// touch, which the cores share. The chunks are taken on this thread, so that a next list
// reuses the memory the last one gave back. `parts` parts are filled on as many threads; 0
// takes as many as the text's length and the cores call for.
Document BuildWindows1252Lines(std::string_view bytes, FormatId format, std::size_t parts = 0);

} // namespace pane::store
