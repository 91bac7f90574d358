/*
 * Turns a picture's shapes into pixels by asking, at one or more points in each pixel, which shape
 * lies on top there. RasterIcon averages the colours it finds and makes alpha from the share of
 * points covered.
 */
#include "icons/IconRaster.h"

namespace {
constexpr int kLargestSharpIcon = 32;
constexpr int kSamplesAcross = 4; // per pixel and direction, above kLargestSharpIcon

// The colour of the topmost part at a point, if any part covers it.
const QRgb *ColourAt(const IconPicture &picture, double x, double y)
{
    // Later shapes are painted over earlier ones, so the search runs from the last and stops at
    // the first hit.
    for (auto shape = picture.shapes.rbegin(); shape != picture.shapes.rend(); ++shape)
        if (shape->area.Contains(x, y) && (!shape->clip || shape->clip->Contains(x, y)))
            return &shape->colour;
    return nullptr;
}
} // namespace

QImage RasterIcon(const IconPicture &picture)
{
    const int samples = picture.size <= kLargestSharpIcon ? 1 : kSamplesAcross;
    QImage image(picture.size, picture.size, QImage::Format_ARGB32);
    for (int y = 0; y < picture.size; ++y) {
        for (int x = 0; x < picture.size; ++x) {
            int red = 0, green = 0, blue = 0, covered = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const QRgb *colour = ColourAt(picture, x + (sx + 0.5) / samples, y + (sy + 0.5) / samples);
                    if (!colour)
                        continue;
                    red += qRed(*colour);
                    green += qGreen(*colour);
                    blue += qBlue(*colour);
                    ++covered;
                }
            }
            // Only covered points count, so an edge pixel fades without darkening. Rounds to
            // nearest: a sum of 500 over 3 points gives 501 / 3 = 167.
            const auto average = [covered](int sum) { return covered ? (sum + covered / 2) / covered : 0; };
            // With 16 points of which 8 are covered: (2040 + 8) / 16 = 128.
            const int alpha = (covered * 255 + samples * samples / 2) / (samples * samples);
            image.setPixel(x, y, qRgba(average(red), average(green), average(blue), alpha));
        }
    }
    return image;
}
