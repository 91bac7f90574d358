#pragma once

#include "pane/layout/MeasuredFont.h"
#include "pane/store/FormatTable.h"

#include <QFont>
#include <QTextCharFormat>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace pane::layout {

// The fonts of a document's formats over the pane's own font, made when first needed. The
// formats that differ only by colour share one font, its metrics and its measures; a file may
// hold a million formats, and each costs a number here.
class Fonts {
public:
    // At most this many fonts are made for one document: each costs Qt a font engine, and Qt
    // makes and caches them slowly once there are thousands. Past it, a format is drawn in the
    // font made already that is nearest its own.
    static constexpr std::size_t kMaxFonts = 64;

    // The pane's font and text colour; forgets every font made so far.
    void SetBase(const QFont &font);
    // A new document brings its own format table.
    void SetFormats(const store::FormatTable *formats);

    MeasuredFont &Of(store::FormatId format) { return *fonts_[FontIndexOf(format)]; }
    // The format as Qt's text layout takes it: its font and its colour.
    QTextCharFormat CharFormatOf(store::FormatId format);
    const QFont &Base() const { return base_; }

private:
    static constexpr std::uint32_t kNotChosen = UINT32_MAX;
    // How many fonts chosen for formats past the limit are remembered by what they asked for,
    // so that a million formats in a thousand sizes look for the nearest font a thousand
    // times, not a million.
    static constexpr std::size_t kMaxNearestKept = 4096;

    // What a format asks of its font: the format without its colour.
    struct KeyHash {
        std::size_t operator()(const store::CharFormat &key) const;
    };
    using FontKeys = std::unordered_map<store::CharFormat, std::uint32_t, KeyHash>;

    std::uint32_t FontIndexOf(store::FormatId format)
    {
        if (format < fontOfFormat_.size() && fontOfFormat_[format] != kNotChosen)
            return fontOfFormat_[format];
        return Choose(format);
    }
    std::uint32_t Choose(store::FormatId format);
    std::uint32_t FontFor(const store::CharFormat &key);
    std::uint32_t Make(const store::CharFormat &key);
    std::uint32_t Nearest(const store::CharFormat &key) const;
    void Forget();

    QFont base_;
    int baseHalfPoints_ = 0;
    const store::FormatTable *formats_ = nullptr;
    std::vector<std::uint32_t> fontOfFormat_;
    std::vector<std::unique_ptr<MeasuredFont>> fonts_;
    std::vector<store::CharFormat> keys_;   // of each font made
    FontKeys made_;
    FontKeys nearest_;
};

} // namespace pane::layout
