#pragma once

#include "base/AnsiString.h"

#include <cstddef>

// Empties `text` and gives it room for `length` characters in one allocation, so that the
// list is never copied as it grows. A buffer that already fits closely is kept: the same
// search again then writes to memory already in place. Any other is given back first, so
// that an old list and a new one never take memory together.
void PrepareListRoom(AnsiString &text, std::size_t length);
