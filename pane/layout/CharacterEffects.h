#pragma once

#include "pane/store/CharFormat.h"

#include <QFont>
#include <QTextCharFormat>

namespace pane::layout {

// What a run shows beyond its font and colour: struck through, raised or lowered at a smaller
// size as a rich edit draws superscript and subscript, highlighted. The font is made smaller
// here, so that lines are measured as they are drawn.
void ApplyCharacterEffects(const store::CharFormat &format, QFont &font, QTextCharFormat &charFormat);

} // namespace pane::layout
