#pragma once

#include "pane/store/Selection.h"
#include "pane/view/ShownLines.h"

#include <QPalette>

class QPainter;

namespace pane::view {

// Draws the lines shown, with the selection (in its colours even without the focus) and the
// caret: a bar, or with `caretBlockEnd` after it, a block in reversed colours over the
// characters up to there.
void PaintLines(QPainter &painter, ShownLines &shown, const layout::LineLayouts &layouts, const QRectF &clip,
                store::Selection selection, bool caretShown, Position caretBlockEnd, const QPalette &palette);

} // namespace pane::view
