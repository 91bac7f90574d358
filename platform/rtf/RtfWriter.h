#pragma once

#include "RichDocument.h"

#include <string>

namespace rtf {

// A complete RTF document in code page 1252: a font table of the fonts in use, a colour
// table when a run has a colour, every paragraph ended by \par. Characters of Windows-1252
// above ASCII are written as \'hh (the optional hyphen as \-), all others as \uN with '?' as
// the 8-bit fallback.
std::string WriteRtf(const RichDocument &document);

} // namespace rtf
