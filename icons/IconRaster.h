#pragma once

#include "icons/IconPicture.h"

#include <QImage>

// The picture as pixels. Up to 32 pixels each pixel takes the colour at its centre, so the
// small icons keep hard edges as a hand-drawn icon does; larger ones smooth their rounded
// corners by averaging several points per pixel.
QImage RasterIcon(const IconPicture &picture);
