#include "icons/IconPicture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
// The window icon's palette.
constexpr QRgb kOutline = 0xFF0E1F3D;
constexpr QRgb kTile = 0xFF1F3F78;
constexpr QRgb kTileTop = 0xFF2E5AA6;
constexpr QRgb kPrimeLight = 0xFFFFE680;
constexpr QRgb kPrime = 0xFFF5C518;
constexpr QRgb kPrimeShadow = 0xFFB8860B;
constexpr QRgb kComposite = 0xFF7F95B8;
constexpr QRgb kCompositeShadow = 0xFF5A6F93;
constexpr QRgb kOne = 0xFFC9D4E6;

constexpr int kDesignSize = 32; // the window icon's size, in which the parts below are measured
constexpr int kColumns = 5;

// The parts' sizes in whole pixels for one icon size: each is its 32-pixel measure scaled and
// rounded, the thin lines kept at one pixel at least, and the squares centred on the tile.
struct Layout {
    int outline;
    int square;
    int gap;
    int bevel;
    int firstSquare;
    int lighterTop;
    double cornerRadius;
};

Layout LayoutFor(int size)
{
    const double scale = static_cast<double>(size) / kDesignSize;
    const auto scaled = [scale](double measure) { return static_cast<int>(std::lround(measure * scale)); };
    const auto line = [&scaled](double measure) { return std::max(1, scaled(measure)); };
    Layout layout{};
    layout.outline = line(1);
    layout.square = scaled(4);
    layout.gap = line(1);
    layout.bevel = line(1);
    layout.firstSquare = (size - (kColumns * layout.square + (kColumns - 1) * layout.gap)) / 2;
    layout.lighterTop = scaled(10);
    layout.cornerRadius = 5.5 * scale;
    return layout;
}

bool IsPrime(int number)
{
    if (number < 2)
        return false;
    for (int divisor = 2; divisor * divisor <= number; ++divisor)
        if (number % divisor == 0)
            return false;
    return true;
}

// A prime is lit from the upper left (light edges there, shadowed edges on the right and at
// the bottom, gold inside); a composite is flat with a shadow; 1 is neither.
void AddSquare(std::vector<IconShape> &shapes, int number, double x, double y, const Layout &layout)
{
    const double s = layout.square;
    const double b = layout.bevel;
    const auto add = [&shapes](double left, double top, double width, double height, QRgb colour) {
        if (width > 0 && height > 0)
            shapes.push_back({{left, top, width, height, 0}, colour, std::nullopt});
    };
    if (number == 1) {
        add(x, y, s, s, kOne);
    } else if (IsPrime(number)) {
        add(x, y, s, s, kPrimeLight);
        add(x + s - b, y + b, b, s - b, kPrimeShadow);
        add(x + b, y + s - b, s - b, b, kPrimeShadow);
        add(x + b, y + b, s - 2 * b, s - 2 * b, kPrime);
    } else {
        add(x, y, s, s, kComposite);
        add(x + s - b, y, b, s, kCompositeShadow);
        add(x, y + s - b, s, b, kCompositeShadow);
    }
}
} // namespace

bool IconArea::Contains(double px, double py) const
{
    if (px < x || py < y || px >= x + width || py >= y + height)
        return false;
    const double cx = std::clamp(px, x + radius, x + width - radius);
    const double cy = std::clamp(py, y + radius, y + height - radius);
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
}

IconPicture DrawIcon(int size)
{
    if (size < 16)
        throw std::invalid_argument("the icon needs 16 pixels at least");
    const Layout layout = LayoutFor(size);
    const double o = layout.outline;
    const IconArea tile{0, 0, static_cast<double>(size), static_cast<double>(size), layout.cornerRadius};
    const IconArea inside{o, o, size - 2 * o, size - 2 * o, layout.cornerRadius - o};

    // The tile and its frame, then the squares over them.
    IconPicture picture{size,
                        {{tile, kOutline, std::nullopt},
                         {inside, kTile, std::nullopt},
                         {{o, o, size - 2 * o, layout.lighterTop - o, 0}, kTileTop, inside}}};
    const int step = layout.square + layout.gap;
    for (int number = 1; number <= kColumns * kColumns; ++number) {
        const int column = (number - 1) % kColumns;
        const int row = (number - 1) / kColumns;
        AddSquare(picture.shapes, number, layout.firstSquare + column * step,
                  layout.firstSquare + row * step, layout);
    }
    return picture;
}
