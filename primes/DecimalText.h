#pragma once

#include "base/AnsiString.h"

#include <cstdint>

// Appends the decimal digits of a number, without grouping or leading zeros: the verdict
// writes its number with it.
void AppendUnsigned(AnsiString &text, std::uint32_t number);
void AppendSigned(AnsiString &text, std::int32_t number);
