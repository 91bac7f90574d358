#pragma once

#include "icons/IconPicture.h"

#include <QByteArray>

// The picture as an SVG document, with the picture's pixels as its units.
QByteArray SvgIcon(const IconPicture &picture);
