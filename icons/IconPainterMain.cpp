// Draws the program's icons while it is built:
//   quorvane_icon_painter png SIZE FILE   the desktop icon, SIZE pixels square
//   quorvane_icon_painter svg FILE        the desktop icon as SVG
//   quorvane_icon_painter ico FILE        the window's icon for the Windows executable
#include "icons/IconPicture.h"
#include "icons/IconRaster.h"
#include "icons/IconSvg.h"
#include "icons/WindowIconImage.h"
#include "icons/WindowsIcon.h"

#include <QFile>
#include <QImageWriter>
#include <QString>

#include <cstdio>
#include <exception>

namespace {
constexpr int kSvgUnits = 32; // the SVG's picture is the one measured for 32 pixels

bool Write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush())
        return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
    return false;
}

bool WritePng(const QString &path, int size)
{
    QImageWriter writer(path, "png");
    if (writer.write(RasterIcon(DrawIcon(size))))
        return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

int Usage()
{
    std::fputs("usage: quorvane_icon_painter png SIZE FILE | svg FILE | ico FILE\n", stderr);
    return 2;
}
} // namespace

int main(int argc, char **argv)
{
    const QString kind = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    try {
        if (kind == QLatin1String("png") && argc == 4) {
            bool number = false;
            const int size = QString::fromLocal8Bit(argv[2]).toInt(&number);
            if (!number)
                return Usage();
            return WritePng(QString::fromLocal8Bit(argv[3]), size) ? 0 : 1;
        }
        if (kind == QLatin1String("svg") && argc == 3)
            return Write(QString::fromLocal8Bit(argv[2]), SvgIcon(DrawIcon(kSvgUnits))) ? 0 : 1;
        if (kind == QLatin1String("ico") && argc == 3)
            return Write(QString::fromLocal8Bit(argv[2]), WindowsIcon16Colours(WindowIconImage())) ? 0 : 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "quorvane_icon_painter: %s\n", error.what());
        return 1;
    }
    return Usage();
}
