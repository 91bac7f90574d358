#include "pane/layout/Fonts.h"

#include "base/Utf16.h"
#include "base/Windows1252.h"
#include "pane/layout/CharacterEffects.h"

#include <QColor>
#include <QString>

#include <limits>

namespace pane::layout {

FontOfFormat::FontOfFormat(const QFont &font, QTextCharFormat charFormat)
    : font_(font), metrics_(font), charFormat_(std::move(charFormat)), ascent_(metrics_.ascent()),
      descent_(metrics_.descent()), leading_(std::max<qreal>(metrics_.leading(), 0))
{
    latin_.fill(std::numeric_limits<float>::quiet_NaN());
    narrow_.fill(std::numeric_limits<float>::quiet_NaN());
}

float FontOfFormat::MeasureByte(unsigned char byte) const
{
    return Measure(base::DecodeWindows1252(byte));
}

float FontOfFormat::Measure(char16_t character) const
{
    if (character == u'\n' || character == 0x2028)
        return 0;
    return float(metrics_.horizontalAdvance(QChar(character)));
}

float FontOfFormat::OtherAdvance(char16_t character)
{
    // A lone surrogate is measured with its pair (PairAdvance) or not at all.
    if (base::IsSurrogate(character))
        return 0;
    const auto [entry, added] = others_.try_emplace(character, 0.0f);
    if (added)
        entry->second = Measure(character);
    return entry->second;
}

float FontOfFormat::PairAdvance(char16_t high, char16_t low)
{
    const char32_t code = base::CodePointOf(high, low);
    const auto [entry, added] = others_.try_emplace(code, 0.0f);
    if (added) {
        const QChar pair[2] = {QChar(high), QChar(low)};
        entry->second = float(metrics_.horizontalAdvance(QString(pair, 2)));
    }
    return entry->second;
}

void Fonts::SetBase(const QFont &font)
{
    base_ = font;
    // Kerning would make a line's drawn width differ from the sum of its characters' advances,
    // by which lines are broken.
    base_.setKerning(false);
    fonts_.clear();
}

void Fonts::SetFormats(const store::FormatTable *formats)
{
    formats_ = formats;
    fonts_.clear();
}

FontOfFormat &Fonts::Of(store::FormatId format)
{
    if (format >= fonts_.size())
        fonts_.resize(std::max<std::size_t>(format + 1, formats_ ? formats_->Size() : 1));
    std::unique_ptr<FontOfFormat> &font = fonts_[format];
    if (!font) {
        const store::CharFormat &wanted = formats_ ? formats_->Get(format) : store::CharFormat{};
        QFont qfont = base_;
        if (!wanted.family.Empty())
            qfont.setFamilies({QString::fromStdU16String(wanted.family.Name())});
        if (wanted.halfPoints > 0)
            qfont.setPointSizeF(wanted.halfPoints / 2.0);
        qfont.setBold(wanted.bold);
        qfont.setItalic(wanted.italic);
        qfont.setUnderline(wanted.underline);
        QTextCharFormat charFormat;
        charFormat.setFont(qfont, QTextCharFormat::FontPropertiesAll);
        if (wanted.color)
            charFormat.setForeground(QColor::fromRgb(QRgb(*wanted.color)));
        ApplyCharacterEffects(wanted, qfont, charFormat);
        font = std::make_unique<FontOfFormat>(qfont, std::move(charFormat));
    }
    return *font;
}

} // namespace pane::layout
