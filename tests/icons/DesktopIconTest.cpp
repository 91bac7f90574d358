// The desktop icon is the window's picture at every size: pixel for pixel at 32, and at each
// other size the numbers 1 to 25 as equal, separate squares with the primes in gold.
#include "icons/IconPicture.h"
#include "icons/IconRaster.h"
#include "icons/WindowIconImage.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
// Checks the drawn icon by looking only at its pixels. SquaresOf flood-fills the areas of square
// colours and gives each its bounds and kind, sorted so that the index plus one is the number the
// square stands for; Expected gives the kind that number should have. The size test then compares
// the two for 1 to 25 and measures the grid against its first squares. At 32 pixels a separate
// test compares the whole picture with the window's icon.
enum class Square { One, Prime, Composite };

// A square may show several shades of its kind, so each kind has a list. The match is exact: a
// pixel blended with its surroundings is in no list and counts as outside the squares.
const QList<QRgb> kOneColours = {0xFFC9D4E6};
const QList<QRgb> kPrimeColours = {0xFFFFE680, 0xFFF5C518, 0xFFB8860B};
const QList<QRgb> kCompositeColours = {0xFF7F95B8, 0xFF5A6F93};

bool IsSquareColour(QRgb pixel)
{
    return kOneColours.contains(pixel) || kPrimeColours.contains(pixel) || kCompositeColours.contains(pixel);
}

struct FoundSquare {
    QRect bounds;
    Square kind;
};

// The squares of the image as they are drawn: areas of square colours, side by side, in
// reading order.
std::vector<FoundSquare> SquaresOf(const QImage &image)
{
    std::vector<FoundSquare> squares;
    // Char rather than bool, because the fill below takes a plain reference to an element, which
    // std::vector<bool> cannot give.
    std::vector<char> seen(static_cast<size_t>(image.width() * image.height()));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (seen[static_cast<size_t>(y * image.width() + x)] || !IsSquareColour(image.pixel(x, y)))
                continue;
            QRect bounds(x, y, 1, 1);
            bool gold = false;
            bool grey = false;
            std::vector<QPoint> todo{{x, y}};
            // Pixels are marked when they are queued, not when they are taken out, so none is
            // queued twice.
            seen[static_cast<size_t>(y * image.width() + x)] = true;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                bounds |= QRect(p, p);
                gold |= kPrimeColours.contains(image.pixel(p));
                grey |= kCompositeColours.contains(image.pixel(p));
                // Only the four side neighbours are followed, so squares that touch at a corner
                // stay apart, while two that share an edge merge and make the count wrong.
                for (const QPoint next : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
                    if (!image.rect().contains(next) || !IsSquareColour(image.pixel(next)))
                        continue;
                    auto &mark = seen[static_cast<size_t>(next.y() * image.width() + next.x())];
                    if (!mark) {
                        mark = true;
                        todo.push_back(next);
                    }
                }
            }
            // The kind is settled once the whole area is known, since its first pixel may be of
            // any shade. One gold pixel is enough for a prime, and an area with neither gold nor
            // grey is the 1.
            squares.push_back({bounds, gold ? Square::Prime : grey ? Square::Composite : Square::One});
        }
    }
    // The scan meets an area at its topmost pixel, which need not lie at the left of its bounds.
    // Ordering by bounds gives reading order as long as the squares of a row share the same top.
    std::sort(squares.begin(), squares.end(), [](const FoundSquare &a, const FoundSquare &b) {
        return std::pair(a.bounds.top(), a.bounds.left()) < std::pair(b.bounds.top(), b.bounds.left());
    });
    return squares;
}

Square Expected(int number)
{
    static const QList<int> primes = {2, 3, 5, 7, 11, 13, 17, 19, 23};
    return number == 1 ? Square::One : primes.contains(number) ? Square::Prime : Square::Composite;
}

TEST(DesktopIcon, At32PixelsIsTheWindowIconPixelForPixel)
{
    const QImage window = WindowIconImage().convertToFormat(QImage::Format_ARGB32);
    const QImage desktop = RasterIcon(DrawIcon(32));
    ASSERT_EQ(desktop.size(), window.size());
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x)
            ASSERT_EQ(desktop.pixel(x, y), window.pixel(x, y)) << "at " << x << ", " << y;
}

class DesktopIconSize : public testing::TestWithParam<int> {};

TEST_P(DesktopIconSize, ShowsOneToTwentyFiveAsEqualSquaresWithThePrimesInGold)
{
    const int size = GetParam();
    const QImage image = RasterIcon(DrawIcon(size));
    ASSERT_EQ(image.size(), QSize(size, size));

    const std::vector<FoundSquare> squares = SquaresOf(image);
    // This stops the test on a wrong count, because the lines below index the list up to 24.
    ASSERT_EQ(squares.size(), 25u) << "squares run together or are missing";
    const QSize squareSize = squares.front().bounds.size();
    EXPECT_EQ(squareSize.width(), squareSize.height());
    for (int number = 1; number <= 25; ++number) {
        const FoundSquare &square = squares[static_cast<size_t>(number - 1)];
        EXPECT_EQ(square.kind, Expected(number)) << "number " << number;
        EXPECT_EQ(square.bounds.size(), squareSize) << "number " << number;
        // Five to a row, evenly spaced.
        const FoundSquare &first = squares[static_cast<size_t>((number - 1) / 5 * 5)];
        // For 13 the row starts at index 12 / 5 * 5 = 10 and the column is 12 % 5 = 2, so the
        // square lies two steps right of number 11, whose top is two steps below that of number 1.
        const int column = (number - 1) % 5;
        // Measured once, between 1 and 2, and used both across and down, so the grid must be as
        // even in height as in width.
        const int step = squares[1].bounds.left() - squares[0].bounds.left();
        EXPECT_EQ(square.bounds.topLeft(), first.bounds.topLeft() + QPoint(column * step, 0)) << "number " << number;
        EXPECT_EQ(first.bounds.left(), squares[0].bounds.left());
        EXPECT_EQ(first.bounds.top(), squares[0].bounds.top() + (number - 1) / 5 * step);
    }
    // A rounded tile: its corners see-through, its edges drawn.
    for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << "corner " << corner.x() << ", " << corner.y();
    EXPECT_EQ(qAlpha(image.pixel(size / 2, 0)), 255);
    EXPECT_EQ(qAlpha(image.pixel(0, size / 2)), 255);
}

INSTANTIATE_TEST_SUITE_P(ThemeSizes, DesktopIconSize, testing::Values(16, 24, 32, 48, 64, 128, 256),
                         [](const testing::TestParamInfo<int> &size) { return std::to_string(size.param) + "px"; });
} // namespace
