#pragma once

#include <cstddef>
#include <cstdint>

// At least the length of the list of every prime up to `last` (from 17 on), each followed
// by its space, and close to it: from a million on, by less than 0.2 %. The
// list's text gets this room once and never grows.
std::size_t ListLengthBound(std::uint32_t last);
