/*
 * Builds the window's icon from the XPM data compiled in.
 */
#include "icons/WindowIconImage.h"

#include "ui/quorvane.xpm"

QImage WindowIconImage()
{
    return QImage(quorvane_xpm);
}
