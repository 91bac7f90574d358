#pragma once

#include "CharFormat.h"

// A bold format in a font and size, for tests that need one format unlike the pane's own.
inline pane::CharFormat Bold(std::u16string family, int halfPoints)
{
    pane::CharFormat format;
    format.family = std::move(family);
    format.halfPoints = halfPoints;
    format.bold = true;
    return format;
}
