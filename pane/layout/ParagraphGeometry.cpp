#include "pane/layout/ParagraphGeometry.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace pane::layout {
namespace {

// However deep the indents, a line keeps room for a few characters.
constexpr qreal kNarrowestLine = 24;
// A single line's height is 240 in a line spacing given as a multiple.
constexpr qreal kSingleLine = 240;

QTextOption::TabType TypeOf(store::TabStop::Kind kind)
{
    switch (kind) {
    case store::TabStop::Kind::Center: return QTextOption::CenterTab;
    case store::TabStop::Kind::Right: return QTextOption::RightTab;
    case store::TabStop::Kind::Decimal: return QTextOption::DelimiterTab;
    case store::TabStop::Kind::Left: break;
    }
    return QTextOption::LeftTab;
}

} // namespace

qreal PixelsOf(store::Twips twips)
{
    // At the screen's logical resolution, as the fonts' points are.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchX() : 96;
    return twips * dpi / 1440;
}

ParagraphGeometry GeometryOf(const store::ParagraphFormat &format)
{
    ParagraphGeometry geometry;
    geometry.left = PixelsOf(format.leftIndent);
    geometry.right = PixelsOf(format.rightIndent);
    geometry.firstLine = PixelsOf(format.firstLineIndent);
    geometry.spaceBefore = PixelsOf(format.spaceBefore);
    geometry.spaceAfter = PixelsOf(format.spaceAfter);
    geometry.alignment = format.alignment;
    geometry.lineSpacing = format.lineSpacing;
    geometry.lineMultiple = format.lineMultiple;
    for (const store::TabStop &tab : format.tabs) {
        QTextOption::Tab stop(PixelsOf(tab.position), TypeOf(tab.kind));
        if (tab.kind == store::TabStop::Kind::Decimal)
            stop.delimiter = QLocale().decimalPoint().front();
        geometry.tabs.append(stop);
    }
    geometry.defaultTab = std::max<qreal>(PixelsOf(format.defaultTab), 1);
    geometry.bullet = format.bullet;
    return geometry;
}

Qt::Alignment AlignmentOf(store::ParagraphFormat::Alignment alignment, bool rightToLeft)
{
    using Alignment = store::ParagraphFormat::Alignment;
    switch (alignment) {
    case Alignment::Center: return Qt::AlignHCenter;
    case Alignment::Right: return rightToLeft ? Qt::AlignLeft : Qt::AlignRight;
    case Alignment::Justified:
    case Alignment::Left: break;
    }
    return rightToLeft ? Qt::AlignRight : Qt::AlignLeft;
}

qreal ParagraphGeometry::Offset(bool first) const
{
    if (!first)
        return std::max<qreal>(left, 0);
    if (bullet == 0)
        return BulletOffset();
    // After its bullet, the first line's text starts at the left indent, as a hanging indent
    // takes a tab; when the bullet reaches it, at the next stop.
    const qreal bulletEnd = BulletOffset() + bulletWidth;
    return left >= bulletEnd ? left : NextTab(bulletEnd);
}

qreal ParagraphGeometry::LineWidth(qreal paneWidth, bool first) const
{
    return std::max(paneWidth - Offset(first) - right, kNarrowestLine);
}

QTextOption::Tab ParagraphGeometry::NextStop(qreal x) const
{
    for (const QTextOption::Tab &tab : tabs) {
        if (tab.position > x)
            return tab;
    }
    return QTextOption::Tab((std::floor(x / defaultTab) + 1) * defaultTab, QTextOption::LeftTab);
}

qreal ParagraphGeometry::LineHeight(qreal single) const
{
    if (lineSpacing == 0)
        return single;
    if (lineMultiple)
        return single * std::abs(lineSpacing) / kSingleLine;
    // Positive: at least that much; negative: exactly.
    return lineSpacing > 0 ? std::max(single, PixelsOf(lineSpacing)) : PixelsOf(-lineSpacing);
}

} // namespace pane::layout
