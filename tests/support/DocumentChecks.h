#pragma once

#include "pane/store/Document.h"

#include <cstddef>
#include <cstdint>

// What tests check of a document as a whole.
namespace pane::store {

// Whether two documents hold the same text with the same formatting, character for
// character and paragraph for paragraph, however their chunks and format tables happen to be laid out.
bool SameContent(const Document &a, const Document &b);

// How many of its chunks refer to a described text rather than hold theirs.
std::size_t DescribedChunks(const Document &document);

// How many paragraphs the document holds: one more than its paragraph breaks.
std::int64_t ParagraphCount(const Document &document);

} // namespace pane::store
