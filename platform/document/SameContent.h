#pragma once

#include "Document.h"

namespace pane {

// Whether two documents hold the same text with the same formatting, character for
// character, however their chunks and format tables happen to be laid out.
bool SameContent(const Document &a, const Document &b);

} // namespace pane
