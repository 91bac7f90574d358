#pragma once

#include <QRgb>

#include <optional>
#include <vector>

// The program's picture: a dark-blue tile, lighter along its top, holding the numbers 1 to 25
// as five rows of squares in which the primes stand raised in gold and the others lie flat in
// grey. The 32-pixel window icon is this picture drawn by hand; every other size lays the same
// parts out on whole pixels, so that the squares stay sharp even at 16 pixels.

// A rectangle in pixels whose corners are rounded with the given radius (0: square).
struct IconArea {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double radius = 0;

    bool Contains(double px, double py) const;
};

// One part of the picture, painted over the parts before it.
struct IconShape {
    IconArea area;
    QRgb colour = 0;
    std::optional<IconArea> clip; // painted only where it also falls inside the clip
};

struct IconPicture {
    int size = 0;
    std::vector<IconShape> shapes;
};

// The picture laid out for a square of size pixels (16 or more).
IconPicture DrawIcon(int size);
