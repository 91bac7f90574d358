#include "pane/layout/CharacterEffects.h"

#include <QColor>

namespace pane::layout {
namespace {

// Superscript and subscript at two thirds of the size, raised by a third of it or lowered by
// a sixth, as a rich edit draws them.
constexpr qreal kScriptSize = 2.0 / 3.0;
constexpr qreal kSuperRaise = 1.0 / 3.0;
constexpr qreal kSubLower = 1.0 / 6.0;

qreal PointsOf(const QFont &font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
}

// How far the run is raised, in points, for a font of `points` before it is made smaller.
qreal RaiseOf(const store::CharFormat &format, qreal points)
{
    qreal raise = format.raise / 2.0;
    if (format.script == store::CharFormat::Script::Super)
        raise += points * kSuperRaise;
    else if (format.script == store::CharFormat::Script::Sub)
        raise -= points * kSubLower;
    return raise;
}

} // namespace

QFont FontWithEffects(const store::CharFormat &format, QFont font)
{
    const qreal points = PointsOf(font);
    if (RaiseOf(format, points) != 0)
        font.setPointSizeF(points * kScriptSize);
    font.setStrikeOut(format.strike);
    return font;
}

void ApplyRunEffects(const store::CharFormat &format, QTextCharFormat &charFormat)
{
    const qreal points = PointsOf(charFormat.font());
    // The font is already the smaller one; the offset counts in hundredths of its size.
    const qreal raise = RaiseOf(format, points / kScriptSize);
    if (raise != 0)
        charFormat.setBaselineOffset(raise / points * 100);
    if (format.highlight != store::CharFormat::kNoHighlight)
        charFormat.setBackground(QColor::fromRgb(QRgb(format.highlight)));
}

} // namespace pane::layout
