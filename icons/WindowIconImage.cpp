#include "WindowIconImage.h"

#include "quorvane.xpm"

QImage WindowIconImage()
{
    return QImage(quorvane_xpm);
}
