/*
 * Paints the shown lines that touch the clip area: for each, the text with the selection and a
 * block caret as format ranges over its layout, then the bullet, then a bar caret. Asking for the
 * lines lays them out first if they are out of date.
 */
#include "pane/view/Painter.h"

#include <QPainter>

namespace pane::view {

void PaintLines(QPainter &painter, ShownLines &shown, const layout::LineLayouts &layouts, const QRectF &clip,
                store::Selection selection, bool caretShown, Position caretBlockEnd, const QPalette &palette)
{
    painter.setPen(palette.color(QPalette::Text));
    QTextCharFormat selected;
    selected.setBackground(palette.brush(QPalette::Active, QPalette::Highlight));
    selected.setForeground(palette.brush(QPalette::Active, QPalette::HighlightedText));
    QTextCharFormat block;
    block.setBackground(palette.brush(QPalette::Text));
    block.setForeground(palette.brush(QPalette::Base));
    // With caretBlockEnd at or before the caret there is nothing to cover, and the caret is drawn
    // as a bar.
    const bool caretIsBlock = caretBlockEnd > selection.caret;
    const qreal width = shown.Size().width();
    for (const ShownLine &line : shown.Lines()) {
        const QRectF box(0, line.top, width, line.height);
        if (!box.intersects(clip))
            continue;
        QList<QTextLayout::FormatRange> selections;
        // Cuts the selection to what this line draws. Ranges count from layoutStart: with
        // layoutStart 990, a selection of [1000, 1005) becomes start 10, length 5.
        const Position from = std::max(selection.Start(), line.span.start);
        const Position to = std::min(selection.End(), layouts.DrawnEnd(line.span));
        if (from < to)
            selections.append({int(from - line.layoutStart), int(to - from), selected});
        const bool caretHere = caretShown && shown.Holds(line.span, selection.caret);
        if (caretHere && caretIsBlock)
            selections.append({int(selection.caret - line.layoutStart), int(caretBlockEnd - selection.caret), block});
        line.layout->draw(&painter, line.Origin(), selections, box);
        if (line.bullet)
            line.bullet->draw(&painter, line.BulletOrigin());
        if (caretHere && !caretIsBlock)
            line.layout->drawCursor(&painter, line.Origin(), int(selection.caret - line.layoutStart), 1);
    }
}

} // namespace pane::view
