#pragma once

#include "pane/store/FormatTable.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextCharFormat>

#include <array>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

class QPaintDevice;

namespace pane::layout {

// How one of the document's formats is drawn and measured.
class FontOfFormat {
public:
    FontOfFormat(const QFont &font, QTextCharFormat charFormat);

    const QFont &Font() const { return font_; }
    const QTextCharFormat &CharFormat() const { return charFormat_; }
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
    QTextCharFormat charFormat_;
    qreal ascent_;
    qreal descent_;
    qreal leading_;
    std::array<float, 256> latin_;
    std::array<float, 256> narrow_;
    std::unordered_map<char32_t, float> others_;
};

// The fonts of a document's formats over the pane's own font, made when first needed.
class Fonts {
public:
    // The pane's font and text colour; forgets every font made so far.
    void SetBase(const QFont &font);
    // A new document brings its own format table.
    void SetFormats(const store::FormatTable *formats);

    FontOfFormat &Of(store::FormatId format);
    const QFont &Base() const { return base_; }

private:
    QFont base_;
    const store::FormatTable *formats_ = nullptr;
    std::vector<std::unique_ptr<FontOfFormat>> fonts_;
};

} // namespace pane::layout
