#include "pane/layout/Fonts.h"

#include "pane/layout/CharacterEffects.h"

#include <QColor>
#include <QFontInfo>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <tuple>

namespace pane::layout {

std::size_t Fonts::KeyHash::operator()(const store::CharFormat &key) const
{
    const std::uint64_t style = std::uint64_t(std::uint32_t(key.halfPoints)) << 3 | std::uint64_t(key.bold) << 2
        | std::uint64_t(key.italic) << 1 | std::uint64_t(key.underline);
    // A document's format table keeps each family name once, so the name's place stands for it:
    // a million formats under a long name are not hashed a character at a time.
    const auto family = std::uint64_t(reinterpret_cast<std::uintptr_t>(&key.family.Name()));
    return std::size_t((family ^ style) * 0x9e3779b97f4a7c15ull);
}

void Fonts::SetBase(const QFont &font)
{
    base_ = font;
    // Kerning would make a line's drawn width differ from the sum of its characters' advances,
    // by which lines are broken.
    base_.setKerning(false);
    baseHalfPoints_ = int(std::lround(QFontInfo(base_).pointSizeF() * 2));
    Forget();
}

void Fonts::SetFormats(const store::FormatTable *formats)
{
    formats_ = formats;
    Forget();
}

void Fonts::Forget()
{
    fontOfFormat_.clear();
    fonts_.clear();
    keys_.clear();
    made_.clear();
    nearest_.clear();
}

std::uint32_t Fonts::Choose(store::FormatId format)
{
    if (format >= fontOfFormat_.size())
        fontOfFormat_.resize(std::max<std::size_t>(format + 1, formats_ ? formats_->Size() : 1), kNotChosen);
    // Colour and highlight are the run's, not the font's.
    store::CharFormat key = formats_ ? formats_->Get(format) : store::CharFormat{};
    key.color.reset();
    key.highlight = store::CharFormat::kNoHighlight;
    return fontOfFormat_[format] = FontFor(key);
}

std::uint32_t Fonts::FontFor(const store::CharFormat &key)
{
    if (const auto found = made_.find(key); found != made_.end())
        return found->second;
    // The pane's own font is always made, so that every other has a nearest.
    if (fonts_.empty() && !(key == store::CharFormat{}))
        Make(store::CharFormat{});
    if (fonts_.size() < kMaxFonts)
        return Make(key);
    if (const auto found = nearest_.find(key); found != nearest_.end())
        return found->second;
    if (nearest_.size() >= kMaxNearestKept)
        nearest_.clear();
    return nearest_[key] = Nearest(key);
}

std::uint32_t Fonts::Make(const store::CharFormat &key)
{
    QFont font = base_;
    if (!key.family.Empty())
        font.setFamilies({QString::fromStdU16String(key.family.Name())});
    if (key.halfPoints > 0)
        font.setPointSizeF(key.halfPoints / 2.0);
    font.setBold(key.bold);
    font.setItalic(key.italic);
    font.setUnderline(key.underline);
    const auto index = std::uint32_t(fonts_.size());
    fonts_.push_back(std::make_unique<MeasuredFont>(FontWithEffects(key, font)));
    keys_.push_back(key);
    made_.emplace(key, index);
    return index;
}

std::uint32_t Fonts::Nearest(const store::CharFormat &key) const
{
    // The family first, then the style, then the size.
    const auto size = [&](int halfPoints) { return halfPoints > 0 ? halfPoints : baseHalfPoints_; };
    const auto distance = [&](const store::CharFormat &made) {
        return std::tuple(!(made.family == key.family), int(made.bold != key.bold) + int(made.italic != key.italic),
                          made.underline != key.underline, std::abs(size(made.halfPoints) - size(key.halfPoints)));
    };
    std::uint32_t nearest = 0;
    for (std::uint32_t index = 1; index < keys_.size(); ++index) {
        if (distance(keys_[index]) < distance(keys_[nearest]))
            nearest = index;
    }
    return nearest;
}

QTextCharFormat Fonts::CharFormatOf(store::FormatId format)
{
    QTextCharFormat charFormat;
    charFormat.setFont(Of(format).Font(), QTextCharFormat::FontPropertiesAll);
    if (formats_) {
        const store::CharFormat &wanted = formats_->Get(format);
        if (wanted.color)
            charFormat.setForeground(QColor::fromRgb(QRgb(*wanted.color)));
        ApplyRunEffects(wanted, charFormat);
    }
    return charFormat;
}

} // namespace pane::layout
