#pragma once

#include <QImage>

// The window's own icon, 32 by 32 pixels in 16 colours, as the program shows it.
QImage WindowIconImage();
