/*
 * Picks the window's font by trying sizes from the design's downwards until each given text fits
 * its label.
 */
#include "ui/WindowFont.h"

#include "platform/Label.h"

#include <QApplication>

#include <algorithm>

namespace {
constexpr int kDesignPixels = 11;
constexpr int kSmallestPixels = 6;
} // namespace

QFont WindowFont(std::initializer_list<LaidOutText> texts)
{
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial"), font.family()});
    // Tries 11, 10 and so on down to 6, which is returned even if a text is still cut, so the loop
    // ends.
    for (int pixels = kDesignPixels;; --pixels) {
        font.setPixelSize(pixels);
        const bool fits = std::all_of(texts.begin(), texts.end(), [&](const LaidOutText &laidOut) {
            return laidOut.label->ShowsWhole(laidOut.text, font);
        });
        if (fits || pixels == kSmallestPixels)
            return font;
    }
}
