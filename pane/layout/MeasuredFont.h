#pragma once

#include <QFont>
#include <QFontMetricsF>

#include <array>
#include <cmath>
#include <unordered_map>

namespace pane::layout {

// One font as the pane draws and measures it, shared by every format drawn in it.
class MeasuredFont {
public:
    explicit MeasuredFont(const QFont &font);

    const QFont &Font() const { return font_; }
    qreal Ascent() const { return ascent_; }
    qreal Descent() const { return descent_; }
    qreal Leading() const { return leading_; }

    // The advance of one character, measured once and then kept: the line breaker asks for
    // it for every character it passes.
    float Advance(char16_t character)
    {
        if (character < 256) {
            float &advance = latin_[character];
            if (std::isnan(advance))
                advance = Measure(character);
            return advance;
        }
        return OtherAdvance(character);
    }
    // The same for a byte of a chunk kept in Windows-1252.
    float NarrowAdvance(unsigned char byte)
    {
        float &advance = narrow_[byte];
        if (std::isnan(advance))
            advance = MeasureByte(byte);
        return advance;
    }
    // A character outside the Basic Multilingual Plane, by its surrogate pair.
    float PairAdvance(char16_t high, char16_t low);

private:
    float Measure(char16_t character) const;
    float MeasureByte(unsigned char byte) const;
    float OtherAdvance(char16_t character);

    QFont font_;
    QFontMetricsF metrics_;
    qreal ascent_;
    qreal descent_;
    qreal leading_;
    std::array<float, 256> latin_;
    std::array<float, 256> narrow_;
    std::unordered_map<char32_t, float> others_;
};

} // namespace pane::layout
