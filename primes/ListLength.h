#pragma once

#include <cstddef>
#include <cstdint>

// Room for the text of the search's list up to `limit` (the seed, then every prime up to the
// last pass with its space), estimated from above so that the text is not copied as it grows;
// lists past tens of megabytes reserve no more and grow as they go.
std::size_t EstimatedListLength(std::uint32_t limit);
