#pragma once

#include "pane/store/CharFormat.h"

#include <QFont>
#include <QTextCharFormat>

namespace pane::layout {

// What a run shows beyond its font and colour: struck through, raised or lowered at a smaller
// size as a rich edit draws superscript and subscript, highlighted.

// The run's font with its effects: struck through, smaller when raised or lowered, so that
// lines are measured as they are drawn.
QFont FontWithEffects(const store::CharFormat &format, QFont font);
// The rest, on a run's format that holds that font already: raised or lowered, highlighted.
void ApplyRunEffects(const store::CharFormat &format, QTextCharFormat &charFormat);

} // namespace pane::layout
