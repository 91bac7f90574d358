#pragma once

#include "pane/store/ParagraphFormat.h"

#include <QTextOption>

#include <QList>

namespace pane::layout {

// A paragraph's format in the pane's pixels: where its lines start, how wide they may be,
// where its tabs stop and how its lines align. Tab stops count from the pane's left margin,
// as a rich edit counts them.
struct ParagraphGeometry {
    qreal left = 0;
    qreal right = 0;
    qreal firstLine = 0;   // from `left`
    qreal spaceBefore = 0;
    qreal spaceAfter = 0;
    store::ParagraphFormat::Alignment alignment = store::ParagraphFormat::Alignment::Left;
    store::Twips lineSpacing = 0;
    bool lineMultiple = false;
    QList<QTextOption::Tab> tabs;
    qreal defaultTab = 48;
    char16_t bullet = 0;     // none
    qreal bulletWidth = 0;   // in the font of the paragraph's first character

    // Where a line's text starts from the margin, and how wide it may be in a pane this wide.
    qreal Offset(bool first) const;
    // Where a bulleted paragraph's bullet stands: at the first line's indent.
    qreal BulletOffset() const { return std::max<qreal>(left + firstLine, 0); }
    qreal LineWidth(qreal paneWidth, bool first) const;
    // The stop after `x` (from the margin): the next set one, else the next default one, a
    // left stop.
    QTextOption::Tab NextStop(qreal x) const;
    qreal NextTab(qreal x) const { return NextStop(x).position; }
    // The height of a line whose font makes it `single` high, with the paragraph's spacing.
    qreal LineHeight(qreal single) const;
    bool operator==(const ParagraphGeometry &) const = default;
};

ParagraphGeometry GeometryOf(const store::ParagraphFormat &format);

// Where a line of a paragraph so aligned stands in Qt's terms: left and right as the start and
// the end of a right-to-left paragraph's lines, a justified line from its start (its spaces
// are widened apart).
Qt::Alignment AlignmentOf(store::ParagraphFormat::Alignment alignment, bool rightToLeft);

// Twips in the pane's pixels.
qreal PixelsOf(store::Twips twips);

} // namespace pane::layout
