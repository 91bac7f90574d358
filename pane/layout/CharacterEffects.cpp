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

} // namespace

void ApplyCharacterEffects(const store::CharFormat &format, QFont &font, QTextCharFormat &charFormat)
{
    const qreal points = PointsOf(font);
    qreal raise = format.raise / 2.0;
    if (format.script == store::CharFormat::Script::Super)
        raise += points * kSuperRaise;
    else if (format.script == store::CharFormat::Script::Sub)
        raise -= points * kSubLower;
    if (raise != 0)
        font.setPointSizeF(points * kScriptSize);
    font.setStrikeOut(format.strike);
    charFormat.setFont(font, QTextCharFormat::FontPropertiesAll);
    // The offset counts in hundredths of the (smaller) font's size.
    if (raise != 0)
        charFormat.setBaselineOffset(raise / PointsOf(font) * 100);
    if (format.highlight != store::CharFormat::kNoHighlight)
        charFormat.setBackground(QColor::fromRgb(QRgb(format.highlight)));
}

} // namespace pane::layout
