#pragma once

#include "AnsiString.h"

#include <cstdint>

// Appends the decimal digits of a number, without grouping or leading zeros, and no
// formatted print: the search calls this once for every prime it finds.
void AppendUnsigned(AnsiString &text, std::uint32_t number);
void AppendSigned(AnsiString &text, std::int32_t number);
