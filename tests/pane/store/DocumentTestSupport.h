#pragma once

#include "pane/store/CharFormat.h"

// A bold format in a font and size, for tests that need one format unlike the pane's own.
inline pane::store::CharFormat Bold(std::u16string family, int halfPoints)
{
    pane::store::CharFormat format;
    format.family = std::move(family);
    format.halfPoints = halfPoints;
    format.bold = true;
    return format;
}
