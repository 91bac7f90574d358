#pragma once

#include <cstdint>

namespace pane {

// A character's place in the pane's text, in UTF-16 code units; a paragraph break counts one.
// 64 bits: a list can hold more characters than a 32-bit position reaches. Every floor of the
// engine speaks in it, so it lives in the engine's own namespace.
using Position = std::int64_t;

} // namespace pane
