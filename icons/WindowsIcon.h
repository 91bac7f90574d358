#pragma once

#include <QByteArray>
#include <QImage>

// A Windows icon file (.ico) holding one image in 16 colours, as the executable carries it.
// The image may use black and up to 15 other opaque colours, and full transparency. Throws
// std::invalid_argument for an image that does not fit.
QByteArray WindowsIcon16Colours(const QImage &image);
