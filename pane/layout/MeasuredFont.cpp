/*
 * Measures advances through Qt's font metrics on first request and keeps them for the object's
 * life, in two 256-entry tables and one map for everything else.
 */
#include "pane/layout/MeasuredFont.h"

#include "base/Utf16.h"
#include "base/Windows1252.h"

#include <QString>

#include <limits>

namespace pane::layout {

MeasuredFont::MeasuredFont(const QFont &font)
    : font_(font), metrics_(font), ascent_(metrics_.ascent()), descent_(metrics_.descent()),
      leading_(std::max<qreal>(metrics_.leading(), 0))
{
    // NaN marks an advance not yet measured; zero could not, being the real advance of a line
    // break.
    latin_.fill(std::numeric_limits<float>::quiet_NaN());
    narrow_.fill(std::numeric_limits<float>::quiet_NaN());
}

float MeasuredFont::MeasureByte(unsigned char byte) const
{
    return Measure(base::DecodeWindows1252(byte));
}

float MeasuredFont::Measure(char16_t character) const
{
    // Breaks take no width, whatever the font would draw for them.
    if (character == u'\n' || character == 0x2028)
        return 0;
    return float(metrics_.horizontalAdvance(QChar(character)));
}

float MeasuredFont::OtherAdvance(char16_t character)
{
    // A lone surrogate is measured with its pair (PairAdvance) or not at all.
    if (base::IsSurrogate(character))
        return 0;
    const auto [entry, added] = others_.try_emplace(character, 0.0f);
    if (added)
        entry->second = Measure(character);
    return entry->second;
}

float MeasuredFont::PairAdvance(char16_t high, char16_t low)
{
    // Pairs share the map with single characters without clashing: D83D DE00 becomes key 1F600,
    // and a valid pair's code point is above FFFF.
    const char32_t code = base::CodePointOf(high, low);
    const auto [entry, added] = others_.try_emplace(code, 0.0f);
    if (added) {
        const QChar pair[2] = {QChar(high), QChar(low)};
        entry->second = float(metrics_.horizontalAdvance(QString(pair, 2)));
    }
    return entry->second;
}

} // namespace pane::layout
